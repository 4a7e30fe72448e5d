#pragma once

#include "platform/ui/DialogTemplate.h"

// Control ids of the filter dialog, template 141.
namespace res::filter {

constexpr int IDD_FILTER = 141;

constexpr int IDC_TOGGLE_ALL = 1131;
constexpr int IDC_ALL_SYSTEM = 1132;         // "All channels": the system rows
constexpr int IDC_SYSEX_NOTE = 1329;         // shown in the MIDI OUT form
constexpr int IDC_FIRST_COLUMN = 1235;       // column buttons of channels 1-16: 1235-1250
constexpr int IDC_FIRST_ROW = 1117;          // buttons of the six message rows: 1117-1122
constexpr int IDC_FIRST_SYSTEM = 1123;       // buttons of the eight system rows: 1123-1130
constexpr int IDC_FIRST_SYSTEM_CHECK = 1315; // check boxes of the system rows: 1315-1322

constexpr int kMessageRows = 6;
constexpr int kChannels = 16;
constexpr int kSystemRows = 8;

// First check box id of each message row; channel c has first + c - 1, except channel 16 of
// "Channel pressure", which is 1234 (1233 was never assigned).
constexpr int IDC_ROW_FIRST_CHECK[kMessageRows] = {1202, 1218, 1251, 1267, 1283, 1299};
constexpr int kChannelPressureRow = 1;
constexpr int IDC_CHANNEL_PRESSURE_16 = 1234;

constexpr int ChannelCheckId(int row, int channel) {
    return row == kChannelPressureRow && channel == kChannels ? IDC_CHANNEL_PRESSURE_16
                                                              : IDC_ROW_FIRST_CHECK[row] + channel - 1;
}

constexpr int SystemCheckId(int bit) {
    return IDC_FIRST_SYSTEM_CHECK + bit;
}

} // namespace res::filter

namespace res {

// The filter dialog, template 141: a check box per channel and message type, one per system
// message, with buttons that toggle columns, rows or everything.
const ui::DialogTemplate& FilterDialogTemplate();

} // namespace res
