/*
 * Numeric ids of the config page template and its controls. ConfigPageTemplate builds its controls
 * from these same constants, so looking a control up by one of them finds the one laid out there.
 */
#pragma once

// Control ids of template 132.
namespace res::config {

constexpr int IDD_CONFIG_PAGE = 132;
constexpr int IDC_OPEN = 1119;
constexpr int IDC_SAVEAS = 1121;
constexpr int IDC_READ = 1110;
constexpr int IDC_WRITE = 1111;
constexpr int IDC_RESET = 1115;
constexpr int IDC_MODE = 1035;
constexpr int IDC_MERGE = 1107;
constexpr int IDC_BRIDGE_LABEL = 1331;
constexpr int IDC_UPPER_LABEL = 1332;
constexpr int IDC_CHNL_UPR = 1036;
constexpr int IDC_LOWER_LABEL = 1333;
constexpr int IDC_CHNL_LWR = 1033;
constexpr int IDC_BRIDGE_DISABLE = 1330;
constexpr int IDC_SHEET_PLACE = 1109;

} // namespace res::config
