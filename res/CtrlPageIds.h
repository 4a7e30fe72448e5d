/*
 * Ids of the controller page template and its controls. CtrlPageTemplate builds its layout from
 * these same constants.
 */
#pragma once

// Control ids of template 134.
namespace res::ctrl {

constexpr int IDD_CTRL_PAGE = 134;
constexpr int IDC_PEDAL_GROUP = 1004;
constexpr int IDC_CHANNEL = 1034;
constexpr int IDC_CC = 1037;
constexpr int IDC_SWITCH_GROUP = 1006;
constexpr int IDC_SHEET_PLACE = 1106;
constexpr int IDC_CURVE = 1135;
constexpr int IDC_CURVE_LABEL = 1323;
constexpr int IDC_HEEL = 1136;
constexpr int IDC_HEEL_LABEL = 1324;
constexpr int IDC_CALIBRATE = 1117;

} // namespace res::ctrl
