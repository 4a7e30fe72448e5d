/*
 * Tests the six filter buttons of the virt page and the filter dialog they open. The helpers copy
 * a 14-byte record between g_settingsV2, the dialog's m_filter and a std::array, and ModalScript
 * runs its steps inside the modal dialog and counts how often one opened. The page tests check
 * which record each button edits, the "..." / ".X." mark, that only the MIDI-out form keeps system
 * exclusive locked and cleared on OK, and the save-then-reload around the dialog. FilterDialog
 * then runs the dialog directly on chosen records.
 */
#include "VirtPageFixture.h"

#include "dialogs/CDlgFilter.h"
#include "dialogs/FilterBits.h"
#include "tests/gui/support/UiTesting.h"
#include "res/FilterDialogTemplate.h"

#include <array>
#include <cstring>
#include <vector>

using namespace res::virt;
using ui::testing::click;
using ui::testing::ModalScript;

namespace {

using Record = std::array<uint8_t, 14>;

// Reads filter record k from the version-2 settings as 14 bytes.
Record storedFilter(int k) {
    Record r{};
    std::memcpy(r.data(), g_settingsV2.GetFilters(static_cast<uint8_t>(k)), r.size());
    return r;
}

// Writes the 14 bytes through a FILTER_REC as filter record k.
void storeFilter(int k, const Record& r) {
    FILTER_REC rec;
    std::memcpy(&rec, r.data(), r.size());
    g_settingsV2.SetFilters(static_cast<uint8_t>(k), &rec);
}

Record dialogRecord(CDlgFilter& dlg) {
    Record r{};
    std::memcpy(r.data(), &dlg.m_filter, r.size());
    return r;
}

bool isChecked(ui::Window& w, int id) {
    return qobject_cast<QCheckBox*>(w.GetDlgItem(id))->isChecked();
}

// A page button and the index of the filter record it edits.
struct FilterButton {
    int id;
    int k;
};
// Record 1 belongs to MIDI out, the only port whose dialog gets the out form.
const FilterButton kButtons[] = {{IDC_UPR_IN_FILTER, 4},  {IDC_UPR_OUT_FILTER, 5}, {IDC_LWR_IN_FILTER, 2},
                                 {IDC_LWR_OUT_FILTER, 3}, {IDC_MIDI_IN_FILTER, 0}, {IDC_MIDI_OUT_FILTER, 1}};

using VirtFilter = VirtPageFixture;

// Each pass starts from defaults with only the padding byte set, so the mark reads "..." before
// the dialog; ticking program change on channel 10 (row 2, high byte bit 1) must give 0x02 in byte
// 5 with the padding kept.
TEST_F(VirtFilter, EachButtonEditsItsPortsRecordAndOnlyMidiOutUsesTheOutForm) {
    for (const FilterButton& b : kButtons) {
        SCOPED_TRACE(b.id);
        g_settingsV2.SetDefaults();
        storeFilter(b.k, Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x33});
        Open();
        EXPECT_EQ(page.GetItemText(b.id), "...");
        bool outForm = false;
        bool sysexEnabled = false;
        bool noteShown = false;
        ModalScript modal{[&](ui::Dialog& d) {
            auto& dlg = static_cast<CDlgFilter&>(d);
            outForm = dlg.m_bOutPort;
            sysexEnabled = dlg.IsItemEnabled(res::filter::SystemCheckId(7));
            noteShown = dlg.IsItemVisible(res::filter::IDC_SYSEX_NOTE);
            click(d, res::filter::ChannelCheckId(2, 10)); // program change, channel 10
            click(d, ui::IDOK);
        }};
        click(page, b.id);
        EXPECT_EQ(modal.opened(), 1);
        EXPECT_EQ(outForm, b.k == 1);
        EXPECT_EQ(sysexEnabled, b.k != 1);
        EXPECT_EQ(noteShown, b.k == 1);
        EXPECT_EQ(storedFilter(b.k), (Record{0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x33}));
        EXPECT_EQ(page.GetItemText(b.id), ".X.");
        for (const FilterButton& other : kButtons) {
            if (other.k != b.k) {
                EXPECT_EQ(storedFilter(other.k), Record{}) << other.k;
            }
        }
        // The loop opens the page once per button, so it is torn down before the next pass.
        TearDown();
    }
}

// Record 3 has channel bits set, hence ".X."; the send delay of 2 is written to the settings
// behind the page.
TEST_F(VirtFilter, CancelKeepsTheRecordButThePageStillReloads) {
    storeFilter(3, Record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    Open();
    EXPECT_EQ(page.GetItemText(IDC_LWR_OUT_FILTER), ".X.");
    g_settingsV2.SetMIDISendDelay(2); // changed behind the page's back
    ModalScript modal{[](ui::Dialog& d) {
        click(d, res::filter::IDC_TOGGLE_ALL);
        click(d, ui::IDCANCEL);
    }};
    click(page, IDC_LWR_OUT_FILTER);
    EXPECT_EQ(modal.opened(), 1);
    // Cancel throws away the toggle, so the record is as stored.
    EXPECT_EQ(storedFilter(3), (Record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // The page saved first (its delay of 0 went into the settings) and then reloaded.
    EXPECT_EQ(g_settingsV2.GetMIDISendDelay(), 0);
    EXPECT_EQ(selection(IDC_SEND_DELAY), 0);
}

// Record 0 has only a system bit and record 2 only a channel bit, so both are marked; record 1 has
// only padding and stays "...".
TEST_F(VirtFilter, MarksFollowTheChannelMasksAndTheSystemByteButNotThePadding) {
    storeFilter(0, Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0});
    storeFilter(1, Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF});
    storeFilter(2, Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0});
    Open();
    EXPECT_EQ(page.GetItemText(IDC_MIDI_IN_FILTER), ".X.");
    EXPECT_EQ(page.GetItemText(IDC_MIDI_OUT_FILTER), "...");
    EXPECT_EQ(page.GetItemText(IDC_LWR_IN_FILTER), ".X.");
    EXPECT_EQ(page.GetItemText(IDC_UPR_IN_FILTER), "...");
}

// The layout turns to version 1 after the page is filled: the click opens no dialog and leaves the
// mark as it was.
TEST_F(VirtFilter, WithoutAFilterRecordTheButtonsDoNothing) {
    storeFilter(2, Record{0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    g_settingsV2.SetMIDISendDelay(3);
    Open();
    theApp.m_fwMajor = 1; // the version-1 layout has no filter records
    ModalScript modal;
    click(page, IDC_LWR_IN_FILTER);
    EXPECT_EQ(modal.opened(), 0);
    EXPECT_EQ(page.GetItemText(IDC_LWR_IN_FILTER), ".X.");
    // No data exchange either: a reload from the version-1 object would show its fixed delay 0.
    EXPECT_EQ(selection(IDC_SEND_DELAY), 3);
}

// Byte 12 holds system exclusive (bit 7) and bit 0: the out form shows the box ticked but
// disabled, Cancel keeps 0x81, and OK leaves 0x01 with padding 0x5A intact.
TEST_F(VirtFilter, MidiOutFormClearsSystemExclusiveOnOkOnly) {
    const Record arrived{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x81, 0x5A};
    storeFilter(1, arrived);
    Open();
    for (int button : {ui::IDCANCEL, ui::IDOK}) {
        SCOPED_TRACE(button);
        bool sysexShownTicked = false;
        bool sysexEnabled = true;
        ModalScript modal{[&](ui::Dialog& d) {
            sysexShownTicked = isChecked(d, res::filter::SystemCheckId(7));
            sysexEnabled = d.IsItemEnabled(res::filter::SystemCheckId(7));
            click(d, button);
        }};
        click(page, IDC_MIDI_OUT_FILTER);
        EXPECT_TRUE(sysexShownTicked);
        EXPECT_FALSE(sysexEnabled);
    }
    // Cancel came first and left the record as it arrived; OK then cleared the bit.
    EXPECT_EQ(storedFilter(1), (Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x5A}));
}

// The all-system button ticks all eight boxes, system exclusive included, yet OK in the out form
// stores 0x7F.
TEST_F(VirtFilter, AllChannelsInTheMidiOutFormGives7FAfterOk) {
    Open();
    bool allTicked = true;
    ModalScript modal{[&](ui::Dialog& d) {
        click(d, res::filter::IDC_ALL_SYSTEM);
        for (int b = 0; b < 8; ++b)
            allTicked = allTicked && isChecked(d, res::filter::SystemCheckId(b));
        click(d, ui::IDOK);
    }};
    click(page, IDC_MIDI_OUT_FILTER);
    EXPECT_TRUE(allTicked);
    EXPECT_EQ(storedFilter(1)[12], 0x7F);
    EXPECT_EQ(page.GetItemText(IDC_MIDI_OUT_FILTER), ".X.");
}

// The dialog on its own, as the page runs it.
class FilterDialog : public VirtPageFixture {
protected:
    // Runs the dialog on `rec` with the given steps inside; answers its result.
    int run(const Record& rec, bool outPort, std::function<void(CDlgFilter&)> steps) {
        // Copies the record into the dialog, sets the form, runs the steps once the dialog is
        // modal and returns its result.
        std::memcpy(&dlg.m_filter, rec.data(), rec.size());
        dlg.m_bOutPort = outPort;
        ModalScript modal{[&](ui::Dialog&) { steps(dlg); }};
        return dlg.DoModal();
    }
    CDlgFilter dlg;
};

// Byte 3 bit 7 is row 1, channel 16 (box 1234); byte 12 bit 6 is system box 1321. No other box may
// be ticked, and the in form hides the note.
TEST_F(FilterDialog, ShowsTheRecordInItsCheckBoxes) {
    Record rec{};
    rec[3] = 0x80; // channel pressure, channel 16: check box 1234
    rec[12] = 0x40;
    std::vector<int> ticked;
    run(rec, false, [&](CDlgFilter& d) {
        for (int row = 0; row < 6; ++row)
            for (int ch = 1; ch <= 16; ++ch)
                if (isChecked(d, res::filter::ChannelCheckId(row, ch)))
                    ticked.push_back(res::filter::ChannelCheckId(row, ch));
        for (int b = 0; b < 8; ++b)
            if (isChecked(d, res::filter::SystemCheckId(b)))
                ticked.push_back(res::filter::SystemCheckId(b));
        EXPECT_FALSE(d.IsItemVisible(res::filter::IDC_SYSEX_NOTE));
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(ticked, (std::vector<int>{1234, 1321}));
}

// Trace: channel 1 has one bit, so it is cleared; channel 9 is empty, so bit 0 is set in all six
// odd bytes; row 5 then holds channel 9 and is cleared, and is filled on the second click. The
// padding byte 0xA5 passes through unchanged.
TEST_F(FilterDialog, ToggleButtonsFollowTheAnySetClearsAllRule) {
    Record rec{};
    rec[4] = 0x01;  // program change, channel 1
    rec[13] = 0xA5; // padding: passed through
    const int result = run(rec, false, [](CDlgFilter& d) {
        using namespace res::filter;
        click(d, IDC_FIRST_COLUMN + 0); // channel 1 mixed: cleared
        EXPECT_EQ(dialogRecord(d)[4], 0x00);
        click(d, IDC_FIRST_COLUMN + 8); // channel 9 all clear: set in all six rows
        for (int byte : {1, 3, 5, 7, 9, 11})
            EXPECT_EQ(dialogRecord(d)[byte], 0x01) << byte;
        click(d, IDC_FIRST_ROW + 5); // note on/off row has channel 9: cleared
        EXPECT_EQ(dialogRecord(d)[11], 0x00);
        click(d, IDC_FIRST_ROW + 5); // now empty: all 16 set
        EXPECT_EQ(dialogRecord(d)[10], 0xFF);
        EXPECT_EQ(dialogRecord(d)[11], 0xFF);
        click(d, IDC_FIRST_SYSTEM + 3); // tune request alone
        EXPECT_EQ(dialogRecord(d)[12], 0x08);
        click(d, IDC_TOGGLE_ALL); // some set: all 96 cleared, system byte kept
        EXPECT_EQ(dialogRecord(d), (Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0xA5}));
        click(d, IDC_TOGGLE_ALL); // none set: all 96 set
        EXPECT_EQ(dialogRecord(d), (Record{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                           0xFF, 0x08, 0xA5}));
        click(d, IDC_ALL_SYSTEM); // one set: all eight cleared
        EXPECT_EQ(dialogRecord(d)[12], 0x00);
        click(d, res::filter::ChannelCheckId(1, 16)); // untick one box: the record follows
        EXPECT_EQ(dialogRecord(d)[3], 0x7F);
        click(d, ui::IDOK);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(dialogRecord(dlg),
              (Record{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xA5}));
}

// In the out form the system-exclusive box is disabled but the system button still ticks it; OK
// nevertheless stores 0x00.
TEST_F(FilterDialog, SystemExclusiveStaysEditableByButtonsInTheMidiOutForm) {
    const int result = run(Record{}, true, [](CDlgFilter& d) {
        using namespace res::filter;
        EXPECT_FALSE(d.IsItemEnabled(SystemCheckId(7)));
        click(d, IDC_FIRST_SYSTEM + 7);
        EXPECT_TRUE(isChecked(d, SystemCheckId(7)));
        click(d, ui::IDOK);
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(dialogRecord(dlg)[12], 0x00);
}

} // namespace

namespace {

// The check box of record bit `index` (byte index / 8, bit index % 8) in the order of the rows.
int BoxOfBit(int index) {
    // Splits the bit index into byte and bit: index 31 is byte 3, bit 7, which is row 1, channel
    // 16, box 1234; byte 12 goes to the system boxes.
    const int byte = index / 8;
    const int bit = index % 8;
    if (byte == FilterBits::kSystemByte)
        return res::filter::SystemCheckId(bit);
    return res::filter::ChannelCheckId(byte / 2, (byte % 2) * 8 + bit + 1);
}

// Seven records in which every two of the 104 bits differ at least once: a box bound to the
// wrong bit shows or returns a wrong state in one of them.
TEST_F(FilterDialog, EachOfThe104BoxesShowsAndReturnsItsOwnBit) {
    // Pattern p sets bit i exactly when bit p of i is 1; indices 0–103 fit in seven bits, so any
    // two differ in some pattern. The padding byte 0x80 | p must come back unchanged.
    constexpr int kBits = 13 * 8;
    for (int pattern = 0; pattern < 7; ++pattern) {
        SCOPED_TRACE(pattern);
        Record rec{};
        for (int i = 0; i < kBits; ++i)
            if ((i >> pattern) & 1)
                rec[i / 8] = static_cast<uint8_t>(rec[i / 8] | (1 << (i % 8)));
        rec[13] = static_cast<uint8_t>(0x80 | pattern);
        std::vector<int> wrong;
        const int result = run(rec, false, [&](CDlgFilter& d) {
            for (int i = 0; i < kBits; ++i)
                if (isChecked(d, BoxOfBit(i)) != (((i >> pattern) & 1) == 1))
                    wrong.push_back(BoxOfBit(i));
            click(d, ui::IDOK);
        });
        EXPECT_EQ(wrong, std::vector<int>{});
        EXPECT_EQ(result, ui::IDOK);
        EXPECT_EQ(dialogRecord(dlg), rec);
    }
}

} // namespace
