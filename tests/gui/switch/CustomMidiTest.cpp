/*
 * Drives the custom MIDI data dialog that a footswitch page's Custom ON and Custom OFF buttons
 * open, using ModalScript steps that read the dialog, type into it and close it during its modal
 * run. Each test sets a switch's command and byte lists in the settings, opens the pages and
 * clicks the button. It then checks what the dialog showed and what the settings hold: Verify
 * rewrites only the text, Cancel leaves the settings image as it was, and OK stores the parsed
 * list, capped at the layout's capacity.
 */
#include "SwitchPageFixture.h"

#include "dialogs/CDlgCustomMIDI.h"
#include "tests/gui/support/UiTesting.h"
#include "res/CustomMidiTemplate.h"

#include <QLabel>

#include <vector>

namespace {

using namespace res::footswitch;
using res::custommidi::IDC_DATA;
using res::custommidi::IDC_HELP;
using res::custommidi::IDC_VERIFY;
using ui::testing::click;
using ui::testing::ModalScript;
using ui::testing::typeText;

using CustomMidi = SwitchPageFixture;

// Reads the first count bytes of TIP's ON list (jack 0, switch 0) straight from memory, including
// bytes past the stored count, so a test can see that OK leaves them alone.
std::vector<int> OnList(int count) {
    const uint8_t* list = GetCurrentSettings().GetOnBytes(0, 0);
    return std::vector<int>(list, list + count);
}

// Makes n two-digit lowercase hex tokens numbered from 1, so each byte's value equals its
// position: Tokens(3) is "01 02 03", and Tokens(17) ends in "11".
QString Tokens(int n) {
    QStringList tokens;
    for (int i = 1; i <= n; ++i)
        tokens << QString::asprintf("%02x", i);
    return tokens.join(' ');
}

// Custom command on TIP with an ON list of note on, then program change.
class CustomMidiOnTip : public CustomMidi {
protected:
    void SetUp() override {
        CustomMidi::SetUp();
        // Command 8 is the one the layout test calls "custom"; the list below is two complete
        // messages, 5 bytes in all.
        settings().SetFSOpMode(0, 0, 8);
        const int bytes[] = {0x90, 0x3C, 0x64, 0xC0, 0x05};
        for (int k = 0; k < 5; ++k)
            settings().SetOnByte(0, 0, static_cast<uint8_t>(k), static_cast<uint8_t>(bytes[k]));
        settings().SetOnCount(0, 0, 5);
    }
};

TEST_F(CustomMidiOnTip, OpensWithTheListAsTextAndTheHelp) {
    Open();
    QString shown, caption, help;
    ModalScript modal{[&](ui::Dialog& d) {
        shown = d.GetItemText(IDC_DATA);
        caption = d.GetWindowText();
        help = qobject_cast<QLabel*>(d.GetDlgItem(IDC_HELP))->text();
        d.EndDialog(ui::IDCANCEL);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(modal.opened(), 1);
    // Upper-case hex, a space after each byte, and a line break after each message: 90 takes two
    // data bytes and C0 takes one, as the help lists them.
    EXPECT_EQ(shown, "90 3C 64 \r\nC0 05 \r\n");
    EXPECT_EQ(caption, "Custom MIDI Data (bytes in hexadecimal format 00 to FF)");
    EXPECT_EQ(help, QString::fromLatin1("8* - Note off       \t <d1> <d2>\n"
                                        "9* - Note on        \t <d1> <d2>\n"
                                        "A* - Poyfon. aft.t. \t <d1> <d2>\n"
                                        "B* - Control change \t <d1> <d2>\n"
                                        "C* - Program change \t <d1>\n"
                                        "D* - Channel aft.t. \t <d1>\n"
                                        "E* - Pitch wheel    \t <d1> <d2>\n"
                                        "   (where '*' = Channel 0-F)\n"
                                        "\n"
                                        "F0 - SysEx start <...> F7 - SysEx end\n"
                                        "F1 - Quarter frame \t <d1>\n"
                                        "F2 - Song position \t <d1>  <d2>\n"
                                        "F6 - Tune request\n"
                                        "F8 - Clock\n"
                                        "FA - Start\n"
                                        "FB - Continue\n"
                                        "FC - Stop\n"
                                        "FE - Active\n"
                                        "FF - Reset\n"));
}

TEST_F(CustomMidiOnTip, CancelChangesNothing) {
    Open();
    // Snapshots the whole settings image, so the check below catches a change anywhere, not only
    // in the ON list.
    std::vector<uint8_t> image(settings().GetImage(), settings().GetImage() + settings().GetImageSize());
    ModalScript modal{[&](ui::Dialog& d) {
        typeText(d, IDC_DATA, "F8 F8 F8");
        click(d, IDC_VERIFY);
        d.EndDialog(ui::IDCANCEL);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(modal.opened(), 1);
    EXPECT_EQ(std::vector<uint8_t>(settings().GetImage(), settings().GetImage() + settings().GetImageSize()),
              image);
}

TEST_F(CustomMidiOnTip, VerifyShowsTheNormalFormWithoutStoring) {
    Open();
    QString shown;
    ModalScript modal{[&](ui::Dialog& d) {
        // Lower-case input; 80 3C is one data byte short of the two that 8* takes, and the
        // expected text has no line break after it.
        typeText(d, IDC_DATA, "90 3c 64 80 3c");
        click(d, IDC_VERIFY);
        shown = d.GetItemText(IDC_DATA);
        d.EndDialog(ui::IDCANCEL);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(shown, "90 3C 64 \r\n80 3C ");
    EXPECT_EQ(settings().GetOnCount(0, 0), 5);
    EXPECT_EQ(OnList(5), (std::vector<int>{0x90, 0x3C, 0x64, 0xC0, 0x05}));
}

TEST_F(CustomMidiOnTip, OkStoresTheParsedListAndItsCount) {
    Open();
    ModalScript modal{[&](ui::Dialog& d) {
        // "zz" is not a hex byte and is dropped, while "+10" reads as 0x10, so the text yields
        // four bytes: B0 07 7F 10.
        typeText(d, IDC_DATA, "b0 07 7f\r\nzz +10");
        click(d, ui::IDOK);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(settings().GetOnCount(0, 0), 4);
    // The fifth byte, 0x05, is left over from the old list, in place past the new count of 4.
    EXPECT_EQ(OnList(5), (std::vector<int>{0xB0, 0x07, 0x7F, 0x10, 0x05}));
    EXPECT_EQ(settings().GetOffCount(0, 0), 0) << "the OFF list is another button's";
}

TEST_F(CustomMidiOnTip, EmptyTextEmptiesTheList) {
    Open();
    ModalScript modal{[&](ui::Dialog& d) {
        typeText(d, IDC_DATA, "");
        click(d, ui::IDOK);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(settings().GetOnCount(0, 0), 0);
}

// OK stores no more than the list holds: 11 bytes on a version-2 box, 24 on a version-1 box; the
// bytes after the list (the OFF count) stay as they were.
TEST_F(CustomMidi, OkStoresAtMostTheListCapacityOfTheLayout) {
    for (int firmware : {2, 1}) {
        SCOPED_TRACE("firmware " + std::to_string(firmware));
        UseFirmware(firmware);
        settings().SetDefaults();
        settings().SetFSOpMode(0, 1, 9);
        settings().SetOffCount(0, 1, 0x5A);
        // Tokens(capacity + 6) asks for 6 bytes more than fit: on version 2 that is 17 tokens, 01
        // to 11 hex, for 11 places.
        const int capacity = firmware == 2 ? 11 : 24;
        // This pointer is read again after OK; after holds the byte just past the list, which OK
        // must not touch.
        const uint8_t* list = settings().GetOnBytes(0, 1);
        const uint8_t after = list[capacity];
        Open(kRing);
        ModalScript modal{[&](ui::Dialog& d) {
            typeText(d, IDC_DATA, Tokens(capacity + 6));
            click(d, ui::IDOK);
        }};
        click(ring(), IDC_CUSTOM_ON);
        EXPECT_EQ(settings().GetOnCount(0, 1), capacity);
        EXPECT_EQ(list[0], 1);
        // Token k holds the value k, so the last stored byte equals capacity: 11 (0x0B) or 24
        // (0x18).
        EXPECT_EQ(list[capacity - 1], capacity);
        EXPECT_EQ(list[capacity], after);
        EXPECT_EQ(settings().GetOffCount(0, 1), 0x5A);
        // Tears the sheet down and takes both pages out before the next firmware's pass opens it
        // again.
        sheet.DestroyWindow();
        sheet.RemovePage(&ring());
        sheet.RemovePage(&tip());
    }
}

TEST_F(CustomMidi, OffButtonEditsTheOffList) {
    settings().SetFSOpMode(0, 0, 9);
    Open();
    // No opened dialog leaves this value here, so an empty string below means the dialog did open,
    // showing the empty OFF list.
    QString shown = "not opened";
    ModalScript modal{[&](ui::Dialog& d) {
        shown = d.GetItemText(IDC_DATA);
        typeText(d, IDC_DATA, "FC");
        click(d, ui::IDOK);
    }};
    click(tip(), IDC_CUSTOM_OFF);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(settings().GetOffCount(0, 0), 1);
    EXPECT_EQ(settings().GetOffBytes(0, 0)[0], 0xFC);
    EXPECT_EQ(settings().GetOnCount(0, 0), 0);
}

TEST_F(CustomMidi, CountBeyondTheListShowsOnlyTheList) {
    settings().SetFSOpMode(0, 0, 8);
    for (int k = 0; k < 11; ++k)
        settings().SetOnByte(0, 0, static_cast<uint8_t>(k), 0xF8);
    settings().SetOnCount(0, 0, 200); // as a damaged box or file may hold it
    Open();
    QString shown;
    ModalScript modal{[&](ui::Dialog& d) {
        shown = d.GetItemText(IDC_DATA);
        d.EndDialog(ui::IDCANCEL);
    }};
    click(tip(), IDC_CUSTOM_ON);
    EXPECT_EQ(shown.count("F8"), 11);
    // F8 has no data bytes, so each F8 gets its own line: "F8 " plus "\r\n" is 5 characters, and
    // 11 × 5 = 55; the count of 200 adds nothing.
    EXPECT_EQ(shown.size(), 11 * 5);
}

} // namespace
