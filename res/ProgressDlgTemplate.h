#pragma once

#include "platform/ui/DialogTemplate.h"

// Control ids of the transfer progress window, template 139.
namespace res::progress {

constexpr int IDD_PROGRESS = 139;

constexpr int IDC_STATUS = 1130;
constexpr int IDC_BAR = 1131;
constexpr int IDC_PERCENT = 1132;

const ui::DialogTemplate& ProgressDlgTemplate();

} // namespace res::progress
