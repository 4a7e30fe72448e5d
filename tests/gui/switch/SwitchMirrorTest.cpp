/*
 * Tests the mirror setting of jack 0, where RING copies TIP's settings but with the opposite step
 * command. Fields and SetFields read and write the seven per-switch values in the current
 * settings, and each test compares them before and after pages show. The tests check when a copy
 * happens (TIP's page refreshing while on screen, or leaving TIP's tab) and when it does not (TIP
 * never shown, the sheet hidden, TIP moved off a step command). They also check which RING
 * controls the lock disables.
 */
#include "SwitchPageFixture.h"

#include "tests/gui/support/UiTesting.h"

namespace {

using namespace res::footswitch;
using ui::testing::chooseComboEntry;
using ui::testing::click;

using SwitchMirror = SwitchPageFixture;

// Text of RING's mirror box; the two texts below are what TIP's box shows, depending on its
// command.
const QString kLocked = QStringLiteral("The settings are controlled by the other switch.");
const QString kMirrorIncrement =
    QStringLiteral("Mirror the other switch as Increment using the same settings.");
const QString kMirrorDecrement =
    QStringLiteral("Mirror the other switch as Decrement using the same settings.");
// RING's controls that the lock disables.
const int kLockedIds[] = {IDC_COMMAND,     IDC_MIRROR, IDC_LATCHED,   IDC_INVERT,
                          IDC_AUTO_REPEAT, IDC_VALUE1, IDC_RANGE_MIN, IDC_RANGE_MAX};

struct SwitchFields {
    int command, value, rangeMin, rangeMax, latched, invert, repeat;
    bool operator==(const SwitchFields&) const = default;
};

// Lets gtest print a mismatch; the three flags print as digits side by side, such as "flags 101"
// for kTipFields.
std::ostream& operator<<(std::ostream& os, const SwitchFields& f) {
    return os << "{cmd " << f.command << ", value " << f.value << ", range " << f.rangeMin << ".."
              << f.rangeMax << ", flags " << f.latched << f.invert << f.repeat << "}";
}

// Reads the seven values of switch s of jack 0.
SwitchFields Fields(int s) {
    EEBASE& e = GetCurrentSettings();
    const auto sw = static_cast<uint8_t>(s);
    return {e.GetFSOpMode(0, sw),  e.GetFSValue(0, sw),  e.GetFSRangeMin(0, sw), e.GetFSRangeMax(0, sw),
            e.GetFSLatched(0, sw), e.GetFSInvert(0, sw), e.GetFSRepeat(0, sw)};
}

void SetFields(int s, const SwitchFields& f) {
    EEBASE& e = GetCurrentSettings();
    const auto sw = static_cast<uint8_t>(s);
    e.SetFSOpMode(0, sw, static_cast<uint8_t>(f.command));
    e.SetFSValue(0, sw, static_cast<uint8_t>(f.value));
    e.SetFSRangeMin(0, sw, static_cast<uint8_t>(f.rangeMin));
    e.SetFSRangeMax(0, sw, static_cast<uint8_t>(f.rangeMax));
    e.SetFSLatched(0, sw, static_cast<uint8_t>(f.latched));
    e.SetFSInvert(0, sw, static_cast<uint8_t>(f.invert));
    e.SetFSRepeat(0, sw, static_cast<uint8_t>(f.repeat));
}

// Every field of kRingFields differs from kTipFields, so a copy shows up in any one of them.
const SwitchFields kTipFields{3, 17, 4, 60, 1, 0, 1};
const SwitchFields kRingFields{1, 99, 0, 98, 0, 1, 0};

TEST_F(SwitchMirror, TipOnScreenCopiesItselfToRingAsTheOppositeCommand) {
    struct Case {
        int tipCommand;
        int ringCommand;
        QString tipText;
    };
    // Each range command pairs with its opposite, 3 with 4 and 10 with 11; TIP's label names what
    // RING becomes.
    const Case cases[] = {{3, 4, kMirrorIncrement},
                          {4, 3, kMirrorDecrement},
                          {10, 11, kMirrorIncrement},
                          {11, 10, kMirrorDecrement}};
    for (const Case& c : cases) {
        SCOPED_TRACE("TIP command " + std::to_string(c.tipCommand));
        SwitchFields tipFields = kTipFields;
        tipFields.command = c.tipCommand;
        SetFields(kTip, tipFields);
        SetFields(kRing, kRingFields);
        // The flag is set before Open, so the copy happens when TIP first shows.
        settings().SetFSMirrored(0, 1);
        Open();
        EXPECT_EQ(text(kTip, IDC_MIRROR), c.tipText);
        EXPECT_TRUE(checked(kTip, IDC_MIRROR));
        SwitchFields expected = tipFields;
        expected.command = c.ringCommand;
        EXPECT_EQ(Fields(kRing), expected);
        EXPECT_EQ(Fields(kTip), tipFields);
        // Tears the sheet down so the next case's Open shows TIP afresh.
        sheet.DestroyWindow();
        sheet.RemovePage(&ring());
        sheet.RemovePage(&tip());
    }
}

TEST_F(SwitchMirror, RingShowsTheLockAndTheCopiedValues) {
    SetFields(kTip, kTipFields);
    SetFields(kRing, kRingFields);
    settings().SetFSMirrored(0, 1);
    Open();
    Show(kRing);
    EXPECT_TRUE(visible(kRing, IDC_MIRROR));
    EXPECT_EQ(text(kRing, IDC_MIRROR), kLocked);
    EXPECT_TRUE(checked(kRing, IDC_MIRROR));
    for (int id : kLockedIds)
        EXPECT_FALSE(enabled(kRing, id)) << "control " << id;
    EXPECT_FALSE(enabled(kRing, IDC_TYPE));
    EXPECT_FALSE(enabled(kRing, IDC_CHANNEL));
    // RING holds TIP's values but with command 4, the opposite of TIP's 3, and TIP's flags 1, 0,
    // 1.
    EXPECT_EQ(selection(kRing, IDC_COMMAND), 4);
    EXPECT_EQ(selection(kRing, IDC_VALUE1), 17);
    EXPECT_EQ(selection(kRing, IDC_RANGE_MIN), 4);
    EXPECT_EQ(selection(kRing, IDC_RANGE_MAX), 60);
    EXPECT_TRUE(checked(kRing, IDC_LATCHED));
    EXPECT_FALSE(checked(kRing, IDC_INVERT));
    EXPECT_TRUE(checked(kRing, IDC_AUTO_REPEAT));
    // The RING messages follow the copy: a program change with the TIP's value.
    EXPECT_EQ(settings().GetOnBytes(0, 1)[0], 0xC0);
    EXPECT_EQ(settings().GetOnBytes(0, 1)[1], 17);
}

TEST_F(SwitchMirror, LeavingTheRangeCommandUnlocksRingAndKeepsTheFlag) {
    SetFields(kTip, kTipFields);
    SetFields(kRing, kRingFields);
    settings().SetFSMirrored(0, 1);
    Open();
    const SwitchFields copied = Fields(kRing);
    ASSERT_EQ(copied.command, 4);

    // Command 0 is not a step command, so the mirror box hides and TIP's later changes no longer
    // reach RING.
    chooseComboEntry(tip(), IDC_COMMAND, 0);
    EXPECT_FALSE(visible(kTip, IDC_MIRROR));
    chooseComboEntry(tip(), IDC_VALUE1, 77);
    click(tip(), IDC_LATCHED);
    EXPECT_EQ(Fields(kRing), copied) << "nothing is copied any more";

    Show(kRing);
    EXPECT_FALSE(visible(kRing, IDC_MIRROR));
    for (int id :
         {IDC_COMMAND, IDC_LATCHED, IDC_INVERT, IDC_AUTO_REPEAT, IDC_VALUE1, IDC_RANGE_MIN, IDC_RANGE_MAX})
        EXPECT_TRUE(enabled(kRing, id)) << "control " << id;
    // The flag stays set even though nothing is copied, and RING keeps the last copy.
    EXPECT_EQ(settings().GetFSMirrored(0), 1);
    EXPECT_EQ(Fields(kRing), copied);
}

TEST_F(SwitchMirror, RingOffersMirrorOnlyWhenBothSwitchesStep) {
    SetFields(kTip, {0, 5, 0, 98, 0, 0, 0});
    SetFields(kRing, {3, 5, 0, 98, 0, 0, 0});
    Open(kRing);
    EXPECT_FALSE(visible(kRing, IDC_MIRROR));

    settings().SetFSOpMode(0, 0, 10);
    // Refreshes RING's controls from the settings, where TIP now has the step command 10.
    ring().UpdateData(false);
    EXPECT_TRUE(visible(kRing, IDC_MIRROR));
    // RING's box shows the lock text even before it is ticked.
    EXPECT_EQ(text(kRing, IDC_MIRROR), kLocked);
    EXPECT_TRUE(enabled(kRing, IDC_COMMAND)) << "not locked while the flag is clear";

    // Ticking it on RING sets the jack's flag and locks RING; the copy waits for TIP.
    click(ring(), IDC_MIRROR);
    EXPECT_EQ(settings().GetFSMirrored(0), 1);
    EXPECT_FALSE(enabled(kRing, IDC_COMMAND));
    EXPECT_EQ(Fields(kRing).command, 3);
    Show(kTip);
    // Showing TIP makes the copy: 11, the opposite of TIP's 10.
    EXPECT_EQ(Fields(kRing).command, 11);
}

TEST_F(SwitchMirror, TipNeverShownNeverCopies) {
    SetFields(kTip, kTipFields);
    SetFields(kRing, kRingFields);
    settings().SetFSMirrored(0, 1);
    Open(kRing);
    EXPECT_FALSE(tip().HasWindow());
    // Only RING was shown, so RING keeps its own fields.
    EXPECT_EQ(Fields(kRing), kRingFields);
    EXPECT_FALSE(enabled(kRing, IDC_COMMAND)) << "RING is locked from its first showing";
    EXPECT_EQ(selection(kRing, IDC_VALUE1), 99);
    // The lock leaves the controller values of RING's own CC# command editable.
    EXPECT_TRUE(enabled(kRing, IDC_ON_VALUE));
    EXPECT_TRUE(enabled(kRing, IDC_OFF_VALUE));
}

TEST_F(SwitchMirror, HiddenSheetNeverCopies) {
    SetFields(kTip, kTipFields);
    SetFields(kRing, kRingFields);
    Open();
    host->hide(); // as when another tab of the config page is showing
    // Setting the flag after Open makes the refresh below the first chance to copy.
    settings().SetFSMirrored(0, 1);
    tip().UpdateData(false);
    EXPECT_EQ(Fields(kRing), kRingFields);
    host->show();
    // With the host shown again, the same refresh copies: RING gets command 4 for TIP's 3.
    tip().UpdateData(false);
    EXPECT_EQ(Fields(kRing).command, 4);
}

TEST_F(SwitchMirror, LeavingTheTipTabCopiesBeforeRingShows) {
    SetFields(kTip, kTipFields);
    settings().SetFSMirrored(0, 1);
    Open();
    // A change that reached the settings without a TIP refresh, e.g. from a file.
    settings().SetFSRangeMax(0, 0, 33);
    // Open copied TIP's 60; the 33 is only in the settings.
    EXPECT_EQ(Fields(kRing).rangeMax, 60);
    Show(kRing);
    // Switching to RING copies first, so both the settings and the shown control have 33.
    EXPECT_EQ(Fields(kRing).rangeMax, 33);
    EXPECT_EQ(selection(kRing, IDC_RANGE_MAX), 33);
}

} // namespace
