/*
 * Drives the translations page through its controls and checks what reaches g_settingsV2. Every
 * change saves the whole page at once. Channel pairs map between outside and inside lists, and CC
 * rows hide, disable, raise or clear fields by point and operation. The operation list follows the
 * firmware version, and values without an entry survive a save. Each PairCase names the two
 * channel records of one port and the ids of that port's controls.
 */
#include "VirtPageFixture.h"

#include "tests/gui/support/UiTesting.h"

#include <QPushButton>

using namespace res::virt;
using ui::testing::chooseComboEntry;
using ui::testing::click;

namespace {

// inK and outK are the record numbers passed to setChRecord for the port's IN and OUT directions.
struct PairCase {
    const char* name;
    int inK, outK;
    int outsideId, insideId;
    int applyIn, applyOut, keepIn, keepOut;
};

const PairCase kPairCases[] = {
    {"USB UPR", 4, 5, IDC_UPR_OUTSIDE_CH, IDC_UPR_INSIDE_CH, IDC_UPR_IN_APPLY, IDC_UPR_OUT_APPLY,
     IDC_UPR_IN_KEEP, IDC_UPR_OUT_KEEP},
    {"USB LWR", 2, 3, IDC_LWR_OUTSIDE_CH, IDC_LWR_INSIDE_CH, IDC_LWR_IN_APPLY, IDC_LWR_OUT_APPLY,
     IDC_LWR_IN_KEEP, IDC_LWR_OUT_KEEP},
    {"MIDI", 0, 1, IDC_MIDI_OUTSIDE_CH, IDC_MIDI_INSIDE_CH, IDC_MIDI_IN_APPLY, IDC_MIDI_OUT_APPLY,
     IDC_MIDI_IN_KEEP, IDC_MIDI_OUT_KEEP},
};

using VirtPage = VirtPageFixture;

TEST_F(VirtPage, PairShowsTheOutRecordsChannelsAndSavesBothRecordsFromTheShownLists) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.name);
        g_settingsV2.SetDefaults();
        setChRecord(c.inK, {.active = 1, .keep = 0, .from = 2, .to = 3});  // IN: outside 3 -> inside 4
        setChRecord(c.outK, {.active = 0, .keep = 1, .from = 7, .to = 9}); // OUT: inside 8 -> outside 10
        Open();

        // Both lists are filled from the OUT record: outside from its to (9), inside from its from
        // (7); the IN record's 2 and 3 are not shown.
        EXPECT_EQ(selection(c.outsideId), 9);
        EXPECT_EQ(selection(c.insideId), 7);
        EXPECT_TRUE(checked(c.applyIn));
        EXPECT_FALSE(checked(c.applyOut));
        EXPECT_FALSE(checked(c.keepIn));
        EXPECT_TRUE(checked(c.keepOut));

        // Any change saves the whole page: the IN record goes outside -> inside, OUT inside -> outside.
        click(page, c.applyOut);
        // The click saves every control: IN now maps outside 9 to inside 7, and the OUT record
        // becomes active with its keep flag as shown.
        EXPECT_EQ(chRecord(c.inK), (ChRec{.active = 1, .keep = 0, .from = 9, .to = 7}));
        EXPECT_EQ(chRecord(c.outK), (ChRec{.active = 1, .keep = 1, .from = 7, .to = 9}));

        // Index 12 lands in both the IN record's from and the OUT record's to.
        chooseComboEntry(page, c.outsideId, 12);
        EXPECT_EQ(chRecord(c.inK).from, 12);
        EXPECT_EQ(chRecord(c.outK).to, 12);
        EXPECT_EQ(selection(c.outsideId), 12);
        // Resets the settings and destroys the sheet, so the next case opens a fresh page.
        TearDown();
    }
}

TEST_F(VirtPage, EqualChannelsDisableThePairsChecksAndKeepTheirStates) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.name);
        g_settingsV2.SetDefaults();
        // With inside and outside both 5, the pair changes nothing, yet the flags stay stored as
        // given.
        setChRecord(c.inK, {.active = 1, .keep = 1, .from = 5, .to = 5});
        setChRecord(c.outK, {.active = 1, .keep = 0, .from = 5, .to = 5});
        Open();
        for (int id : {c.applyIn, c.applyOut, c.keepIn, c.keepOut})
            EXPECT_FALSE(enabled(id)) << id;
        EXPECT_TRUE(checked(c.applyIn));
        EXPECT_TRUE(checked(c.keepIn));
        EXPECT_FALSE(checked(c.keepOut));

        // A save while the checks are disabled writes their shown states back, leaving both
        // records as seeded.
        chooseComboEntry(page, IDC_SEND_DELAY, 2); // saves everything
        EXPECT_EQ(chRecord(c.inK), (ChRec{.active = 1, .keep = 1, .from = 5, .to = 5}));
        EXPECT_EQ(chRecord(c.outK), (ChRec{.active = 1, .keep = 0, .from = 5, .to = 5}));

        // Inside 6 now differs from outside 5, so the checks become enabled again.
        chooseComboEntry(page, c.insideId, 6);
        for (int id : {c.applyIn, c.applyOut, c.keepIn, c.keepOut})
            EXPECT_TRUE(enabled(id)) << id;
        TearDown();
    }
    EXPECT_EQ(g_settingsV2.GetMIDISendDelay(), 0); // TearDown restored the defaults
}

TEST_F(VirtPage, OffRowShowsOnlyItsPointListAndKeepsItsValues) {
    // Point 0 is OFF; row 0 differs in channel and CC, so its keep flag still means something.
    setCcRecord(0, {.locat = 0, .oper = 3, .keep = 1, .fromCh = 1, .toCh = 2, .fromCC = 10, .toCC = 11});
    setCcRecord(1, {.locat = 0, .oper = 3, .keep = 1, .fromCh = 4, .toCh = 4, .fromCC = 30, .toCC = 30});
    Open();
    EXPECT_TRUE(visible(IDC_POINT[0]));
    for (int id : {IDC_FROM_CH[0], IDC_FROM_CC[0], IDC_COPY_ROW[0], IDC_TO_CH[0], IDC_TO_CC[0], IDC_OPER[0],
                   IDC_KEEP[0]})
        EXPECT_FALSE(visible(id)) << id;

    // Any list change saves; row 0 comes back exactly as seeded although its detail lists are
    // hidden.
    chooseComboEntry(page, IDC_SEND_DELAY, 1);
    EXPECT_EQ(ccRecord(0),
              (CcRec{.locat = 0, .oper = 3, .keep = 1, .fromCh = 1, .toCh = 2, .fromCC = 10, .toCC = 11}));
    // A row that changes nothing loses its keep flag even while it is off.
    EXPECT_EQ(ccRecord(1),
              (CcRec{.locat = 0, .oper = 3, .keep = 0, .fromCh = 4, .toCh = 4, .fromCC = 30, .toCC = 30}));

    chooseComboEntry(page, IDC_POINT[0], 3); // USB LWR IN
    for (int id : {IDC_FROM_CH[0], IDC_FROM_CC[0], IDC_COPY_ROW[0], IDC_TO_CH[0], IDC_TO_CC[0], IDC_OPER[0],
                   IDC_KEEP[0]})
        EXPECT_TRUE(visible(id)) << id;
    // The hidden From CC# list still held 10, and it shows once the row is turned on.
    EXPECT_EQ(selection(IDC_FROM_CC[0]), 10);
    EXPECT_EQ(ccRecord(0).locat, 3);
}

TEST_F(VirtPage, RemoveRangeNeverEndsBelowItsStart) {
    // Operation 6 is the remove range, and its To CC# 10 lies below From CC# 20.
    setCcRecord(2, {.locat = 1, .oper = 6, .keep = 0, .fromCh = 0, .toCh = 0, .fromCC = 20, .toCC = 10});
    Open();
    // The shown To CC# is raised to the From CC#, 20.
    EXPECT_EQ(selection(IDC_TO_CC[2]), 20);
    EXPECT_TRUE(visible(IDC_TO_CC[2]));
    EXPECT_FALSE(visible(IDC_TO_CH[2]));
    EXPECT_FALSE(visible(IDC_COPY_ROW[2]));
    EXPECT_FALSE(visible(IDC_KEEP[2]));
    EXPECT_EQ(ccRecord(2).toCC, 10); // shown at once, stored with the next save
    chooseComboEntry(page, IDC_SEND_DELAY, 3);
    EXPECT_EQ(ccRecord(2).toCC, 20);

    // Raising From CC# to 50 pulls the To CC# up with it.
    chooseComboEntry(page, IDC_FROM_CC[2], 50);
    EXPECT_EQ(selection(IDC_TO_CC[2]), 50);
}

TEST_F(VirtPage, KeepCheckStaysEnabledForProgramChangeOnly) {
    struct Case {
        int oper;
        bool enabled;
        int keptFlag;
    };
    // Each case has equal channels and CCs, so only the operation decides: code 8 keeps the flag
    // and stays enabled, while codes 0, 4 and 1 clear it.
    for (const Case& c : {Case{8, true, 1}, Case{0, false, 0}, Case{4, false, 0}, Case{1, false, 0}}) {
        SCOPED_TRACE(c.oper);
        g_settingsV2.SetDefaults();
        setCcRecord(0,
                    {.locat = 2, .oper = c.oper, .keep = 1, .fromCh = 3, .toCh = 3, .fromCC = 7, .toCC = 7});
        Open();
        EXPECT_EQ(enabled(IDC_KEEP[0]), c.enabled);
        // For the codes that clear it, the flag already shows unchecked at load.
        EXPECT_EQ(checked(IDC_KEEP[0]), c.keptFlag == 1);
        chooseComboEntry(page, IDC_SEND_DELAY, 1);
        EXPECT_EQ(ccRecord(0).keep, c.keptFlag);
        TearDown();
    }
}

TEST_F(VirtPage, ChangingAChannelEnablesTheKeepCheck) {
    setCcRecord(0, {.locat = 2, .oper = 0, .keep = 0, .fromCh = 3, .toCh = 3, .fromCC = 7, .toCC = 7});
    Open();
    EXPECT_FALSE(enabled(IDC_KEEP[0]));
    // To Ch 4 differs from From Ch 3, so the row now changes something and keep may be set.
    chooseComboEntry(page, IDC_TO_CH[0], 4);
    EXPECT_TRUE(enabled(IDC_KEEP[0]));
    // The click saves the row at once, with keep 1 and the new channel.
    click(page, IDC_KEEP[0]);
    EXPECT_EQ(ccRecord(0),
              (CcRec{.locat = 2, .oper = 0, .keep = 1, .fromCh = 3, .toCh = 4, .fromCC = 7, .toCC = 7}));
}

TEST_F(VirtPage, OperationListsFollowTheFirmwareVersion) {
    struct Case {
        unsigned char major, minor;
        int count;
    };
    // Versions before 2.1 get six operations, 2.1 seven, 2.3 eight, 2.4 and 3.0 nine; each case
    // also checks the text of the list's last entry.
    for (const Case& c : {Case{2, 0, 6}, Case{2, 1, 7}, Case{2, 3, 8}, Case{2, 4, 9}, Case{3, 0, 9}}) {
        SCOPED_TRACE(testing::Message() << int(c.major) << "." << int(c.minor));
        theApp.m_fwMajor = c.major;
        theApp.m_fwMinor = c.minor;
        Open();
        // Every row's operation list has the same count.
        for (int id : IDC_OPER)
            EXPECT_EQ(combo(id)->count(), c.count);
        EXPECT_EQ(combo(IDC_OPER[0])->itemText(c.count - 1).toStdString(),
                  std::string(c.count == 9   ? "CC#<val> TO PC<val>"
                              : c.count == 8 ? "EXP TOE TOGGLE (To CC#)"
                              : c.count == 7 ? "REMOVE RANGE"
                                             : "REMOVE"));
        TearDown();
    }
}

TEST_F(VirtPage, ListsHoldTheirEntries) {
    Open();
    auto entries = [this](int id) {
        QStringList texts;
        for (int i = 0; i < combo(id)->count(); ++i)
            texts << combo(id)->itemText(i);
        return texts;
    };
    QStringList channels, controllers;
    // Channel lists show 1 to 16 for stored 0 to 15; CC lists show 0 to 127.
    for (int n = 1; n <= 16; ++n)
        channels << QString::number(n);
    for (int n = 0; n <= 127; ++n)
        controllers << QString::number(n);
    // A point's index is the stored port k + 1, an operation's index its list code.
    const QStringList points = {"OFF",         "MIDI IN",    "MIDI OUT",   "USB LWR IN",
                                "USB LWR OUT", "USB UPR IN", "USB UPR OUT"};
    const QStringList operations = {
        "UNMODIFIED",         "EXP LIN-LOG", "EXP LOG-LIN",  "EXP REVERSE",
        "SW TOGGLE",          "REMOVE",      "REMOVE RANGE", "EXP TOE TOGGLE (To CC#)",
        "CC#<val> TO PC<val>"};

    for (int id : {IDC_UPR_OUTSIDE_CH, IDC_LWR_OUTSIDE_CH, IDC_MIDI_OUTSIDE_CH, IDC_UPR_INSIDE_CH,
                   IDC_LWR_INSIDE_CH, IDC_MIDI_INSIDE_CH})
        EXPECT_EQ(entries(id), channels) << id;
    for (int r = 0; r < kCcRows; ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(entries(IDC_POINT[r]), points);
        EXPECT_EQ(entries(IDC_FROM_CH[r]), channels);
        EXPECT_EQ(entries(IDC_TO_CH[r]), channels);
        EXPECT_EQ(entries(IDC_FROM_CC[r]), controllers);
        EXPECT_EQ(entries(IDC_TO_CC[r]), controllers);
        EXPECT_EQ(entries(IDC_OPER[r]), operations);
    }
    EXPECT_EQ(entries(IDC_SEND_DELAY), (QStringList{"No delay", "3ms delay", "5ms delay", "7ms delay"}));
}

TEST_F(VirtPage, ValuesWithoutAnEntryShowNoSelection) {
    // Point 7 lies past the entries 0 to 6, operation 12 past the list, From CC# 200 past 127, and
    // delay 9 past the four delays.
    setCcRecord(0, {.locat = 7, .oper = 12, .keep = 0, .fromCh = 1, .toCh = 2, .fromCC = 200, .toCC = 10});
    g_settingsV2.SetMIDISendDelay(9);
    theApp.m_fwMinor = 0; // six operations: code 8 has no entry either
    Open();
    EXPECT_EQ(selection(IDC_POINT[0]), -1);
    EXPECT_EQ(selection(IDC_OPER[0]), -1);
    EXPECT_EQ(selection(IDC_FROM_CC[0]), -1);
    EXPECT_EQ(selection(IDC_SEND_DELAY), -1);
    // To CC# 10 has an entry and is shown as it is.
    EXPECT_EQ(selection(IDC_TO_CC[0]), 10);

    // A change elsewhere on the page keeps the values that have no entry as they are stored.
    chooseComboEntry(page, IDC_TO_CC[0], 11);
    // The save writes only what the lists hold; lists with no selection leave their stored codes
    // untouched.
    EXPECT_EQ(ccRecord(0),
              (CcRec{.locat = 7, .oper = 12, .keep = 0, .fromCh = 1, .toCh = 2, .fromCC = 200, .toCC = 11}));
    EXPECT_EQ(g_settingsV2.GetMIDISendDelay(), 9);
}

TEST_F(VirtPage, CopyRowCopiesFromToToOnScreenAndInTheSettings) {
    // Operation 2 with channels 6 to 1 and CCs 64 to 7 changes something, so keep 1 shows checked.
    setCcRecord(3, {.locat = 5, .oper = 2, .keep = 1, .fromCh = 6, .toCh = 1, .fromCC = 64, .toCC = 7});
    Open();
    EXPECT_TRUE(checked(IDC_KEEP[3]));
    click(page, IDC_COPY_ROW[3]);
    EXPECT_EQ(selection(IDC_TO_CH[3]), 6);
    EXPECT_EQ(selection(IDC_TO_CC[3]), 64);
    // The copy saves the row with keep still 1; the cleared flag reaches the settings only with
    // the next save.
    EXPECT_EQ(ccRecord(3),
              (CcRec{.locat = 5, .oper = 2, .keep = 1, .fromCh = 6, .toCh = 6, .fromCC = 64, .toCC = 64}));
    // Nothing changes any more, so nothing is kept.
    EXPECT_FALSE(checked(IDC_KEEP[3]));
    EXPECT_FALSE(enabled(IDC_KEEP[3]));
    chooseComboEntry(page, IDC_SEND_DELAY, 0);
    EXPECT_EQ(ccRecord(3).keep, 0);
}

TEST_F(VirtPage, TheDelayIsStoredAsItsIndex) {
    Open();
    chooseComboEntry(page, IDC_SEND_DELAY, 2);
    // Index 2 is stored as 2, not as the 5ms its entry names.
    EXPECT_EQ(g_settingsV2.GetMIDISendDelay(), 2);
    g_settingsV2.SetMIDISendDelay(3);
    page.UpdateData(false); // as the config page loads it after a Read: fresh from the settings
    EXPECT_EQ(selection(IDC_SEND_DELAY), 3);
}

TEST_F(VirtPage, SavingAndLoadingLeaveTheImageAsItWas) {
    // Extreme values: channels 0 and 15, CCs 0 and 127, operation 7 and a send delay.
    setCcRecord(0, {.locat = 1, .oper = 7, .keep = 1, .fromCh = 15, .toCh = 0, .fromCC = 127, .toCC = 0});
    setChRecord(1, {.active = 1, .keep = 1, .from = 15, .to = 0});
    setChRecord(0, {.active = 1, .keep = 0, .from = 0, .to = 15});
    g_settingsV2.SetMIDISendDelay(1);
    // The first 254 bytes are compared before the page loads and after it saves.
    const auto before = std::vector<uint8_t>(g_settingsV2.GetImage(), g_settingsV2.GetImage() + 254);
    Open();
    // Saves the controls straight back without any user change.
    page.UpdateData(true);
    EXPECT_EQ(std::vector<uint8_t>(g_settingsV2.GetImage(), g_settingsV2.GetImage() + 254), before);
}

} // namespace

namespace {

// Copies the whole settings image, so a save shows as a difference between two copies.
std::vector<uint8_t> Image() {
    return {g_settingsV2.GetImage(), g_settingsV2.GetImage() + g_settingsV2.GetImageSize()};
}

TEST_F(VirtPage, EveryListAndCheckBoxSavesAtOnce) {
    // Every control shown and enabled: pairs with different channels, rows that change something.
    for (int k = 0; k < 6; ++k)
        setChRecord(k, {.active = 0, .keep = 0, .from = k % 2, .to = 1 - k % 2});
    // Each row sits at point 1 with differing channels and CCs, so all its controls are shown and
    // keep is enabled.
    for (int r = 0; r < kCcRows; ++r)
        setCcRecord(r, {.locat = 1, .oper = 0, .keep = 0, .fromCh = 0, .toCh = 1, .fromCC = 1, .toCC = 2});
    Open();

    std::vector<int> lists = {IDC_SEND_DELAY,    IDC_UPR_OUTSIDE_CH,  IDC_UPR_INSIDE_CH, IDC_LWR_OUTSIDE_CH,
                              IDC_LWR_INSIDE_CH, IDC_MIDI_OUTSIDE_CH, IDC_MIDI_INSIDE_CH};
    for (int r = 0; r < kCcRows; ++r)
        lists.insert(lists.end(),
                     {IDC_POINT[r], IDC_FROM_CH[r], IDC_FROM_CC[r], IDC_TO_CH[r], IDC_TO_CC[r], IDC_OPER[r]});
    // Seven pair and delay lists plus six lists per row: 43 holds with six rows.
    ASSERT_EQ(lists.size(), 43u);
    for (int id : lists) {
        const auto before = Image();
        // Moves each list one entry on, wrapping to 0 from the last, so the choice always differs
        // from the shown one.
        chooseComboEntry(page, id, (selection(id) + 1) % combo(id)->count());
        EXPECT_NE(Image(), before) << "list " << id;
        page.UpdateData(false); // a raised To CC# or cleared keep flag stays out of the next step
    }

    // The list pass left the settings changed, so they are seeded again; UpdateData(false) then
    // shows them.
    g_settingsV2.SetDefaults();
    for (int k = 0; k < 6; ++k)
        setChRecord(k, {.active = 0, .keep = 0, .from = k % 2, .to = 1 - k % 2});
    for (int r = 0; r < kCcRows; ++r)
        setCcRecord(r, {.locat = 1, .oper = 0, .keep = 0, .fromCh = 0, .toCh = 1, .fromCC = 1, .toCC = 2});
    page.UpdateData(false);
    std::vector<int> checks = {IDC_UPR_IN_APPLY,  IDC_UPR_OUT_APPLY,  IDC_LWR_IN_APPLY, IDC_LWR_OUT_APPLY,
                               IDC_MIDI_IN_APPLY, IDC_MIDI_OUT_APPLY, IDC_MIDI_IN_KEEP, IDC_MIDI_OUT_KEEP,
                               IDC_LWR_IN_KEEP,   IDC_LWR_OUT_KEEP,   IDC_UPR_IN_KEEP,  IDC_UPR_OUT_KEEP};
    checks.insert(checks.end(), std::begin(IDC_KEEP), std::end(IDC_KEEP));
    // Twelve pair checks plus one keep check per row: 18 holds with six rows.
    ASSERT_EQ(checks.size(), 18u);
    for (int id : checks) {
        // A hidden or disabled box stops the test here, before its click.
        ASSERT_TRUE(enabled(id) && visible(id)) << id;
        const auto before = Image();
        click(page, id);
        EXPECT_NE(Image(), before) << "check box " << id;
    }
}

} // namespace
