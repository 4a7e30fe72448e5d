/*
 * Declares the firmware page's template id, its control ids and the accessor for its template, so
 * that code building or driving the page refers to each control by a named constant.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"

namespace res {

constexpr int IDD_FIRMWARE_PAGE = 133;

// Controls of the firmware page.
constexpr int IDC_FW_STEPS = 1133;
constexpr int IDC_FW_STATUS = 1007;
constexpr int IDC_FW_VERIFY = 1005;
constexpr int IDC_FW_OTHER_HINT = 1112;
constexpr int IDC_FW_PATH = 1009;
constexpr int IDC_FW_BROWSE = 1011;
constexpr int IDC_FW_UPGRADE_HINT = 1113;
constexpr int IDC_FW_UPGRADE = 1012;
constexpr int IDC_FW_PROGRESS_LABEL = 1116;
constexpr int IDC_FW_PROGRESS = 1013;
constexpr int IDC_FW_LIST = 1334;
constexpr int IDC_FW_SOURCE_LIST = 1335;
constexpr int IDC_FW_SOURCE_OTHER = 1336;

const ui::DialogTemplate& FirmwarePageTemplate();

} // namespace res
