#pragma once

namespace res::maindlg {

constexpr int IDD_MAIN_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128;

constexpr int IDC_CONNECT = 1000;      // "Connect..." / "Disconnect" / "Connect"
constexpr int IDC_OFFLINE = 1001;      // "Off-Line"
constexpr int IDC_SHEET_PLACE = 1032;  // hidden; its top-left corner places the main sheet
constexpr int IDC_DISCONNECTED = 1128; // the disconnected picture
constexpr int IDC_STATUS = 1129;       // status text

constexpr int IDM_ABOUTBOX = 0x0010;

} // namespace res::maindlg
