#pragma once

#include <cstdint>

// What the firmware page needs of the main dialog, which it reaches through the application's
// main window: the bootloader version of the last successful connect and the disconnect that
// ends every firmware update.
class CMainDialogBase {
public:
    virtual ~CMainDialogBase() = default;

    // Connect, disconnect or leave the off-line mode, by the dialog's state.
    virtual void OnConnect() = 0;

    uint8_t m_blMajor = 0; // 0.0 until the first successful connect
    uint8_t m_blMinor = 0;
    uint8_t m_fwMajor = 0;
    uint8_t m_fwMinor = 0;
};

// The main dialog behind the application's main window (ui::mainWindow); null when the main
// window is not one.
CMainDialogBase* GetMainDialog();
