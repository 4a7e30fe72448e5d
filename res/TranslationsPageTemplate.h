/*
 * Names the template id of the translations page and the id of each of its controls, for the
 * builder in TranslationsPageTemplate.cpp and for code that finds controls by id. Each port pair's
 * controls have single constants, while the six controller-number rows use arrays indexed by row,
 * so that row r is reached through IDC_POINT[r] and its siblings.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

// Control ids of the translations page, template 140.
namespace res::virt {

constexpr int IDD_TRANSLATIONS_PAGE = 140;

// The id of the MIDI out delay list at the lower right of the page.
constexpr int IDC_SEND_DELAY = 1135;
constexpr int IDC_UPR_OUTSIDE_CH = 1136;
constexpr int IDC_UPR_INSIDE_CH = 1137;
constexpr int IDC_LWR_OUTSIDE_CH = 1138;
constexpr int IDC_LWR_INSIDE_CH = 1139;
constexpr int IDC_MIDI_OUTSIDE_CH = 1140;
constexpr int IDC_MIDI_INSIDE_CH = 1141;

constexpr int IDC_UPR_IN_APPLY = 1142;
constexpr int IDC_UPR_OUT_APPLY = 1143;
constexpr int IDC_LWR_IN_APPLY = 1144;
constexpr int IDC_LWR_OUT_APPLY = 1145;
constexpr int IDC_MIDI_IN_APPLY = 1146;
// Skips 1147 and 1148, which belong to row 1's from-channel and from-CC lists.
constexpr int IDC_MIDI_OUT_APPLY = 1149;

constexpr int IDC_UPR_IN_KEEP = 1165;
constexpr int IDC_UPR_OUT_KEEP = 1166;
constexpr int IDC_LWR_IN_KEEP = 1186;
constexpr int IDC_LWR_OUT_KEEP = 1187;
constexpr int IDC_MIDI_IN_KEEP = 1188;
constexpr int IDC_MIDI_OUT_KEEP = 1189;

constexpr int IDC_UPR_IN_FILTER = 1196;
constexpr int IDC_UPR_OUT_FILTER = 1197;
constexpr int IDC_LWR_IN_FILTER = 1198;
constexpr int IDC_LWR_OUT_FILTER = 1199;
constexpr int IDC_MIDI_IN_FILTER = 1200;
constexpr int IDC_MIDI_OUT_FILTER = 1201;

// Only these three column headings get their own ids; the other headings use IDC_STATIC.
constexpr int IDC_FROM_CC_HEADING = 1338;
constexpr int IDC_TO_CH_HEADING = 1339;
constexpr int IDC_TO_CC_HEADING = 1340;

// The six controller-number rows, row 1 first.
constexpr int kCcRows = 6;
// Ids within one row are not consecutive, and rows of one kind are not evenly spaced (1151, 1155,
// 1159, 1163, 1169, 1173), so look ids up in these arrays rather than computing them from a base.
constexpr int IDC_POINT[kCcRows] = {1151, 1155, 1159, 1163, 1169, 1173};
constexpr int IDC_FROM_CH[kCcRows] = {1147, 1152, 1156, 1160, 1164, 1170};
constexpr int IDC_FROM_CC[kCcRows] = {1148, 1153, 1157, 1161, 1167, 1171};
constexpr int IDC_COPY_ROW[kCcRows] = {1117, 1118, 1119, 1120, 1121, 1122};
constexpr int IDC_TO_CH[kCcRows] = {1174, 1175, 1176, 1177, 1178, 1179};
constexpr int IDC_TO_CC[kCcRows] = {1150, 1154, 1158, 1162, 1168, 1172};
constexpr int IDC_OPER[kCcRows] = {1180, 1181, 1182, 1183, 1184, 1185};
constexpr int IDC_KEEP[kCcRows] = {1190, 1191, 1192, 1193, 1194, 1195};

} // namespace res::virt

namespace res {

// The translations page, template 140: channel translations with filters above, controller-number
// rows below, the MIDI out delay at the lower right.
const ui::DialogTemplate& TranslationsPageTemplate();

} // namespace res
