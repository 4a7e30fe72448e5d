/*
 * Drives the TIP page, and once the RING page, of the fixture's sheet through combo choices and
 * clicks, then checks both the widgets and the settings object that GetCurrentSettings returns. In
 * every settings call the first argument is the page's m_nCtrl (0 here) and the second its
 * m_nSwitch, as the RING test shows by storing switch 1 and opening kRing. The command table
 * gives, per command, the controls it shows, its labels and its type. Other tests cover the list
 * contents, the message bytes each handler rebuilds, stored values outside the lists, an unknown
 * stored command, the jack's channel and the version-1 layout.
 */
#include "SwitchPageFixture.h"

#include "tests/gui/support/UiTesting.h"

#include <set>
#include <string>

namespace {

using namespace res::footswitch;
using ui::testing::chooseComboEntry;
using ui::testing::click;

using SwitchPage = SwitchPageFixture;

// Every control whose visibility follows the command; each table row expects exactly those of
// these ids that are in its shown set to be visible, and every other one hidden.
const int kDependentIds[] = {IDC_TYPE,      IDC_CHANNEL,    IDC_VALUE1,        IDC_ON_VALUE,
                             IDC_OFF_VALUE, IDC_TYPE_LABEL, IDC_CHANNEL_LABEL, IDC_VALUE1_LABEL,
                             IDC_ON_LABEL,  IDC_OFF_LABEL,  IDC_CUSTOM_ON,     IDC_CUSTOM_OFF,
                             IDC_RANGE_MIN, IDC_RANGE_MAX,  IDC_MIRROR};

// Expected outcome of one command; the row's index in kCommands equals its command number and its
// combo index.
struct CommandRow {
    int command;
    std::set<int> shown;
    const char* value1Label; // null: the labels and the type keep what the previous command showed
    const char* onLabel;
    const char* offLabel;
    // Expected IDC_TYPE selection; read only when value1Label is not null.
    int type;
};

// Control ids expected visible for each group of commands; an id of kDependentIds missing from a
// set must be hidden, so kCustom leaves everything but its two ids hidden.
const std::set<int> kController{1040, 1041, 1042, 1086, 1087, 1127, 1126, 1112, 1113, 1116};
const std::set<int> kProgram{1040, 1041, 1042, 1127, 1126, 1112};
const std::set<int> kRange{1040, 1041, 1042, 1127, 1126, 1112, 1113, 1116, 1325, 1326, 1337};
const std::set<int> kRealTime{1040, 1041, 1127, 1126};
const std::set<int> kCustom{1038, 1039};

// Walked in order, so the null rows inherit from the row before: commands 8 and 9 expect the empty
// labels and type 4 that command 7 set.
const CommandRow kCommands[] = {
    {0, kController, "CC# (0=Off)", "ON", "OFF", 0},
    {1, kController, "CC# (0=Off)", "ON", "OFF", 0},
    {2, kProgram, "PC# Fixed", "", "", 1},
    {3, kRange, "Power-on PC#", "Min range", "Max range", 1},
    {4, kRange, "Power-on PC#", "Min range", "Max range", 1},
    {5, kRealTime, "", "", "", 2},
    {6, kRealTime, "", "", "", 3},
    {7, kRealTime, "", "", "", 4},
    {8, kCustom, nullptr, nullptr, nullptr, -1},
    {9, kCustom, nullptr, nullptr, nullptr, -1},
    {10, kRange, "CC#", "Min range", "Max range", 0},
    {11, kRange, "CC#", "Min range", "Max range", 0},
};

// Entry texts of the command combo, in index order.
const char* const kCommandTexts[] = {"CC# Toggling",
                                     "CC# Momentary",
                                     "PC# Fixed",
                                     "PC# - (Decrement)",
                                     "PC# + (Increment)",
                                     "START",
                                     "CONTINUE",
                                     "STOP",
                                     "Custom MIDI momentary",
                                     "Custom MIDI toggling",
                                     "CC# Val- (Decrement)",
                                     "CC# Val+ (Increment)"};

TEST_F(SwitchPage, ListsHoldTheirEntries) {
    Open();
    ASSERT_EQ(combo(kTip, IDC_COMMAND)->count(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(combo(kTip, IDC_COMMAND)->itemText(i), QString::fromLatin1(kCommandTexts[i]));
    const QStringList types{"CC (Control)", "PC (Program)", "Start", "Continue", "Stop"};
    ASSERT_EQ(combo(kTip, IDC_TYPE)->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo(kTip, IDC_TYPE)->itemText(i), types[i]);
    ASSERT_EQ(combo(kTip, IDC_CHANNEL)->count(), 16);
    EXPECT_EQ(combo(kTip, IDC_CHANNEL)->itemText(0), "1");
    EXPECT_EQ(combo(kTip, IDC_CHANNEL)->itemText(15), "16");
    // The five value lists run from 0 to 127, so 128 entries with "127" last.
    for (int id : {IDC_VALUE1, IDC_ON_VALUE, IDC_OFF_VALUE, IDC_RANGE_MIN, IDC_RANGE_MAX}) {
        ASSERT_EQ(combo(kTip, id)->count(), 128) << id;
        EXPECT_EQ(combo(kTip, id)->itemText(127), "127") << id;
    }
}

// Channel 6 is stored before Open; whatever the command, the channel list must keep showing 6 and
// both the type and channel lists stay disabled.
TEST_F(SwitchPage, CommandDecidesVisibilityLabelsAndType) {
    settings().SetExprChnl(0, 6);
    Open();
    // Carry the last non-null row's labels and type, so a custom command is checked against what
    // the command before it showed.
    QString labels[3];
    int type = -1;
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE("command " + std::to_string(row.command));
        chooseComboEntry(tip(), IDC_COMMAND, row.command);
        // Choosing an entry writes the op mode into the settings at once, without a separate save.
        EXPECT_EQ(settings().GetFSOpMode(0, 0), row.command);
        EXPECT_EQ(selection(kTip, IDC_COMMAND), row.command);
        for (int id : kDependentIds)
            EXPECT_EQ(visible(kTip, id), row.shown.count(id) == 1) << "control " << id;
        if (row.value1Label != nullptr) {
            labels[0] = QString::fromLatin1(row.value1Label);
            labels[1] = QString::fromLatin1(row.onLabel);
            labels[2] = QString::fromLatin1(row.offLabel);
            type = row.type;
        }
        EXPECT_EQ(text(kTip, IDC_VALUE1_LABEL), labels[0]);
        EXPECT_EQ(text(kTip, IDC_ON_LABEL), labels[1]);
        EXPECT_EQ(text(kTip, IDC_OFF_LABEL), labels[2]);
        EXPECT_EQ(selection(kTip, IDC_TYPE), type);
        EXPECT_EQ(selection(kTip, IDC_CHANNEL), 6);
        EXPECT_FALSE(enabled(kTip, IDC_TYPE));
        EXPECT_FALSE(enabled(kTip, IDC_CHANNEL));
    }
}

// Command 3 sets the program-range labels and type 1; custom command 9 must leave them standing.
TEST_F(SwitchPage, CustomCommandsKeepTheLabelsOfTheCommandBefore) {
    Open();
    chooseComboEntry(tip(), IDC_COMMAND, 3);
    chooseComboEntry(tip(), IDC_COMMAND, 9);
    EXPECT_EQ(text(kTip, IDC_VALUE1_LABEL), "Power-on PC#");
    EXPECT_EQ(text(kTip, IDC_ON_LABEL), "Min range");
    EXPECT_EQ(selection(kTip, IDC_TYPE), 1);
}

// Op mode 1 with value 20, on byte 2 = 100 and off byte 2 = 5: the three value lists show these
// stored bytes and the on/off lists are editable.
TEST_F(SwitchPage, ControllerCommandsShowTheValueBytesOfTheirMessages) {
    settings().SetFSOpMode(0, 0, 1);
    settings().SetFSValue(0, 0, 20);
    settings().SetOnByte(0, 0, 2, 100);
    settings().SetOffByte(0, 0, 2, 5);
    Open();
    EXPECT_EQ(selection(kTip, IDC_VALUE1), 20);
    EXPECT_EQ(selection(kTip, IDC_ON_VALUE), 100);
    EXPECT_EQ(selection(kTip, IDC_OFF_VALUE), 5);
    EXPECT_TRUE(enabled(kTip, IDC_ON_VALUE));
    EXPECT_TRUE(enabled(kTip, IDC_OFF_VALUE));

    // Command 10 replaces the on/off lists with fixed 127 and 0 and disables them.
    chooseComboEntry(tip(), IDC_COMMAND, 10);
    EXPECT_EQ(selection(kTip, IDC_ON_VALUE), 127);
    EXPECT_EQ(selection(kTip, IDC_OFF_VALUE), 0);
    EXPECT_FALSE(enabled(kTip, IDC_ON_VALUE));
    EXPECT_FALSE(enabled(kTip, IDC_OFF_VALUE));
}

// Channel 3 makes the controller status 0xB3 (control change 0xB0 | 3); each message is status,
// value1, then the on or off value.
TEST_F(SwitchPage, EveryHandlerWritesItsFieldAndRebuildsTheMessages) {
    settings().SetExprChnl(0, 3);
    Open();
    chooseComboEntry(tip(), IDC_COMMAND, 0);
    chooseComboEntry(tip(), IDC_VALUE1, 42);
    EXPECT_EQ(settings().GetFSValue(0, 0), 42);
    chooseComboEntry(tip(), IDC_ON_VALUE, 90);
    chooseComboEntry(tip(), IDC_OFF_VALUE, 3);
    EXPECT_EQ(settings().GetOnCount(0, 0), 3);
    const uint8_t* on = settings().GetOnBytes(0, 0);
    const uint8_t* off = settings().GetOffBytes(0, 0);
    EXPECT_EQ((std::vector<int>{on[0], on[1], on[2]}), (std::vector<int>{0xB3, 42, 90}));
    EXPECT_EQ((std::vector<int>{off[0], off[1], off[2]}), (std::vector<int>{0xB3, 42, 3}));
    EXPECT_EQ(selection(kTip, IDC_ON_VALUE), 90);

    // Each click flips one flag in the settings; a second click on invert returns it to 0 and
    // unticks the box.
    click(tip(), IDC_LATCHED);
    click(tip(), IDC_INVERT);
    click(tip(), IDC_AUTO_REPEAT);
    EXPECT_EQ(settings().GetFSLatched(0, 0), 1);
    EXPECT_EQ(settings().GetFSInvert(0, 0), 1);
    EXPECT_EQ(settings().GetFSRepeat(0, 0), 1);
    click(tip(), IDC_INVERT);
    EXPECT_EQ(settings().GetFSInvert(0, 0), 0);
    EXPECT_FALSE(checked(kTip, IDC_INVERT));

    // Command 3 shortens the messages to two bytes: program change 0xC3 (0xC0 | 3) followed by the
    // stored value 42.
    chooseComboEntry(tip(), IDC_COMMAND, 3);
    chooseComboEntry(tip(), IDC_RANGE_MIN, 5);
    chooseComboEntry(tip(), IDC_RANGE_MAX, 50);
    EXPECT_EQ(settings().GetFSRangeMin(0, 0), 5);
    EXPECT_EQ(settings().GetFSRangeMax(0, 0), 50);
    EXPECT_EQ(settings().GetOnCount(0, 0), 2);
    EXPECT_EQ(on[0], 0xC3);
    EXPECT_EQ(on[1], 42);

    // The mirror flag is kept per jack, so mirroring jack 0 leaves jack 1's flag and values alone.
    click(tip(), IDC_MIRROR);
    EXPECT_EQ(settings().GetFSMirrored(0), 1);
    EXPECT_TRUE(checked(kTip, IDC_MIRROR));
    EXPECT_EQ(settings().GetFSMirrored(1), 0) << "the other jack keeps its flag";
    EXPECT_EQ(settings().GetFSValue(1, 0), 0) << "the other jack is untouched";
}

// The default command shows the "CC# (0=Off)" label; value 9 gives three-byte messages and value 0
// empties both.
TEST_F(SwitchPage, ControllerValueZeroTurnsTheMessagesOff) {
    Open();
    chooseComboEntry(tip(), IDC_VALUE1, 9);
    EXPECT_EQ(settings().GetOnCount(0, 0), 3);
    chooseComboEntry(tip(), IDC_VALUE1, 0);
    EXPECT_EQ(text(kTip, IDC_VALUE1_LABEL), "CC# (0=Off)");
    EXPECT_EQ(settings().GetOnCount(0, 0), 0);
    EXPECT_EQ(settings().GetOffCount(0, 0), 0);
}

// Value 200 and range max 250 lie beyond the 0..127 lists, so value1 shows no selection; another
// handler must not write those back, and only picking an entry replaces them.
TEST_F(SwitchPage, StoredValueBeyondTheListShowsNoSelectionAndStaysUntilPicked) {
    settings().SetFSOpMode(0, 0, 2);
    settings().SetFSValue(0, 0, 200);
    settings().SetFSRangeMax(0, 0, 250);
    Open();
    EXPECT_EQ(selection(kTip, IDC_VALUE1), -1);
    click(tip(), IDC_LATCHED);
    EXPECT_EQ(settings().GetFSValue(0, 0), 200);
    EXPECT_EQ(settings().GetFSRangeMax(0, 0), 250);
    chooseComboEntry(tip(), IDC_VALUE1, 7);
    EXPECT_EQ(settings().GetFSValue(0, 0), 7);
}

// Op mode 13 matches no entry: the reload clears the command selection but keeps the visibility,
// labels and type that command 2 gave.
TEST_F(SwitchPage, UnknownStoredCommandLeavesThePageAsItWas) {
    settings().SetFSOpMode(0, 0, 2);
    Open();
    settings().SetFSOpMode(0, 0, 13);
    tip().UpdateData(false);
    EXPECT_EQ(selection(kTip, IDC_COMMAND), -1);
    EXPECT_TRUE(visible(kTip, IDC_VALUE1));
    EXPECT_EQ(text(kTip, IDC_VALUE1_LABEL), "PC# Fixed");
    EXPECT_EQ(selection(kTip, IDC_TYPE), 1);
}

// Channel 9 set after Open reaches the RING page on reload, both in its channel list and in its
// program-change status 0xC9 with value 12.
TEST_F(SwitchPage, ChannelOfTheJackShowsAndGoesIntoTheMessages) {
    settings().SetFSOpMode(0, 1, 2);
    settings().SetFSValue(0, 1, 12);
    Open(kRing);
    settings().SetExprChnl(0, 9);
    ring().UpdateData(false);
    EXPECT_EQ(selection(kRing, IDC_CHANNEL), 9);
    EXPECT_EQ(settings().GetOnBytes(0, 1)[0], 0xC9);
    EXPECT_EQ(settings().GetOnBytes(0, 1)[1], 12);
}

// Version-1 boxes: nine commands, fixed controller values, no mirror, fixed range answers.
TEST_F(SwitchPage, FirstLayoutOffersItsOwnSubset) {
    // The firmware is chosen before the first settings call, so every call below goes to the
    // version-1 object.
    UseFirmware(1);
    settings().SetExprChnl(0, 2);
    settings().SetFSOpMode(0, 0, 0);
    settings().SetFSValue(0, 0, 64);
    Open();
    ASSERT_EQ(settings().GetLayoutVersion(), 1);
    EXPECT_EQ(combo(kTip, IDC_COMMAND)->count(), 9);
    EXPECT_EQ(selection(kTip, IDC_ON_VALUE), 127);
    EXPECT_EQ(selection(kTip, IDC_OFF_VALUE), 0);
    EXPECT_FALSE(enabled(kTip, IDC_ON_VALUE));
    EXPECT_FALSE(enabled(kTip, IDC_OFF_VALUE));
    const uint8_t* on = settings().GetOnBytes(0, 0);
    // Version 1 fixes the on value: control change on channel 2 (0xB2), value 64, then 0x7F.
    EXPECT_EQ((std::vector<int>{on[0], on[1], on[2]}), (std::vector<int>{0xB2, 64, 0x7F}));

    // Both range commands hide the mirror box and show enabled range lists that still read the
    // fixed 0 and 99.
    for (int command : {3, 4}) {
        chooseComboEntry(tip(), IDC_COMMAND, command);
        EXPECT_FALSE(visible(kTip, IDC_MIRROR)) << command;
        EXPECT_TRUE(visible(kTip, IDC_RANGE_MIN));
        EXPECT_TRUE(enabled(kTip, IDC_RANGE_MIN));
        EXPECT_TRUE(enabled(kTip, IDC_RANGE_MAX));
        EXPECT_EQ(selection(kTip, IDC_RANGE_MIN), 0);
        EXPECT_EQ(selection(kTip, IDC_RANGE_MAX), 99);
    }
    // Picking 10 is not kept: the list falls back to the fixed 99.
    chooseComboEntry(tip(), IDC_RANGE_MAX, 10);
    EXPECT_EQ(selection(kTip, IDC_RANGE_MAX), 99) << "the version-1 object ignores the range";

    // The RING page gets its window only when shown; its mirror box is hidden too.
    Show(kRing);
    chooseComboEntry(ring(), IDC_COMMAND, 3);
    EXPECT_FALSE(visible(kRing, IDC_MIRROR));
    EXPECT_TRUE(enabled(kRing, IDC_COMMAND));
}

} // namespace
