/*
 * Holds one view per footswitch command code, giving the command-dependent controls it shows, its
 * labels, its type index and how it loads values. A parallel table holds the command list texts.
 * Shows checks whether one control id is in a view, and SwitchCommandViewOf checks the command's
 * range before giving a view.
 */
#include "pages/SwitchCommandView.h"

#include <algorithm>

namespace {

using V = SwitchCommandView::Values;

// Each array is 15 wide, and the slots after the listed ids are zero.
constexpr std::array<int, 15> kControllerIds{1040, 1041, 1042, 1086, 1087, 1127, 1126, 1112, 1113, 1116};
constexpr std::array<int, 15> kProgramIds{1040, 1041, 1042, 1127, 1126, 1112};
constexpr std::array<int, 15> kRangeIds{1040, 1041, 1042, 1127, 1126, 1112, 1113, 1116, 1325, 1326, 1337};
constexpr std::array<int, 15> kRealTimeIds{1040, 1041, 1127, 1126};
constexpr std::array<int, 15> kCustomIds{1038, 1039};

// Indexed by command code in the same order as kCommandTexts. Example: command 5 (START) shows ids
// 1040, 1041, 1127 and 1126, with empty labels and type 2.
const SwitchCommandView kViews[] = {
    {kControllerIds, true, "CC# (0=Off)", "ON", "OFF", 0, V::OnOffBytes},
    {kControllerIds, true, "CC# (0=Off)", "ON", "OFF", 0, V::OnOffBytes},
    {kProgramIds, true, "PC# Fixed", "", "", 1, V::ProgramOrController},
    {kRangeIds, true, "Power-on PC#", "Min range", "Max range", 1, V::ProgramOrController},
    {kRangeIds, true, "Power-on PC#", "Min range", "Max range", 1, V::ProgramOrController},
    {kRealTimeIds, true, "", "", "", 2, V::None},
    {kRealTimeIds, true, "", "", "", 3, V::None},
    {kRealTimeIds, true, "", "", "", 4, V::None},
    {kCustomIds, false, nullptr, nullptr, nullptr, 0, V::None},
    {kCustomIds, false, nullptr, nullptr, nullptr, 0, V::None},
    {kRangeIds, true, "CC#", "Min range", "Max range", 0, V::RangeOnOff},
    {kRangeIds, true, "CC#", "Min range", "Max range", 0, V::RangeOnOff},
};

const char* const kCommandTexts[] = {
    "CC# Toggling",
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
    "CC# Val+ (Increment)",
};

} // namespace

bool SwitchCommandView::Shows(int id) const {
    // Zero padding never counts as shown, even when a caller asks about id 0.
    return id != 0 && std::find(shownIds.begin(), shownIds.end(), id) != shownIds.end();
}

bool IsRangeCommand(int command) {
    return command == 3 || command == 4 || command == 10 || command == 11;
}

const SwitchCommandView* SwitchCommandViewOf(int command) {
    // Twelve views, so codes 12 and above, like negative codes, give null.
    if (command < 0 || command >= static_cast<int>(std::size(kViews)))
        return nullptr;
    return &kViews[command];
}

int SwitchCommandCount(int layoutVersion) {
    // Layout 1 offers codes 0..8, ending at "Custom MIDI momentary"; layout 2 adds the three codes
    // that follow.
    return layoutVersion >= 2 ? 12 : 9;
}

const char* SwitchCommandText(int command) {
    // Indexes the text table directly; the command must lie in 0..11.
    return kCommandTexts[command];
}
