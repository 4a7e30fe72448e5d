#pragma once

#include "platform/ui/DialogTemplate.h"

// Control ids of the footswitch page, template 135.
namespace res::footswitch {

constexpr int IDD_SWITCH_PAGE = 135;

constexpr int IDC_COMMAND_LABEL = 1125;
constexpr int IDC_COMMAND = 1104;
constexpr int IDC_LATCHED = 1102;
constexpr int IDC_INVERT = 1106;
constexpr int IDC_AUTO_REPEAT = 1108;
constexpr int IDC_TYPE_LABEL = 1127;
constexpr int IDC_TYPE = 1040;
constexpr int IDC_CHANNEL_LABEL = 1126;
constexpr int IDC_CHANNEL = 1041;
constexpr int IDC_VALUE1_LABEL = 1112;
constexpr int IDC_VALUE1 = 1042;
constexpr int IDC_ON_LABEL = 1113; // also the label of IDC_RANGE_MIN
constexpr int IDC_ON_VALUE = 1086;
constexpr int IDC_OFF_LABEL = 1116; // also the label of IDC_RANGE_MAX
constexpr int IDC_OFF_VALUE = 1087;
constexpr int IDC_CUSTOM_ON = 1038;
constexpr int IDC_CUSTOM_OFF = 1039;
constexpr int IDC_RANGE_MIN = 1325; // shares the place of IDC_ON_VALUE
constexpr int IDC_RANGE_MAX = 1326; // shares the place of IDC_OFF_VALUE
constexpr int IDC_MIRROR = 1337;

} // namespace res::footswitch

namespace res {

// The footswitch page, template 135: the command with its flags on top, the message type, channel
// and value lists (or the two custom MIDI buttons) below.
const ui::DialogTemplate& SwitchPageTemplate();

} // namespace res
