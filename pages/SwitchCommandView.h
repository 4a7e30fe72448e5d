#pragma once

#include <array>

// What the footswitch page shows for each command (FSOpMode): which of its command-dependent
// controls are visible, the labels over the value lists, the message type and which values it loads.
struct SwitchCommandView {
    enum class Values { None, ProgramOrController, OnOffBytes, RangeOnOff };

    // Control ids of the controls whose visibility depends on the command.
    static constexpr std::array<int, 15> kDependentIds{1040, 1041, 1042, 1086, 1087, 1127, 1126, 1112,
                                                       1113, 1116, 1038, 1039, 1325, 1326, 1337};

    std::array<int, 15> shownIds; // 0 marks an unused slot
    bool setsLabels;              // false: the labels and the type keep what they showed
    const char* value1Label;
    const char* onLabel;
    const char* offLabel;
    int type; // index of the read-only type list
    Values values;

    bool Shows(int id) const;
};

// Command 3, 4, 10 or 11: a stepped value with a range.
bool IsRangeCommand(int command);

// The view of a known command, or null for a command beyond the list (the page then keeps what it
// showed).
const SwitchCommandView* SwitchCommandViewOf(int command);

// The entries of the command list: nine for settings layout 1, twelve for layout 2.
int SwitchCommandCount(int layoutVersion);
const char* SwitchCommandText(int command);
