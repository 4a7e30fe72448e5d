// The firmware update behind the page's "Upgrade ZERB-20" button.
#include "firmware/CPropPage2.h"

#include "appstate/CMainDialogBase.h"
#include "firmware/CFirmwareUpdate.h"
#include "firmware/CommunicatorFlashLink.h"
#include "firmware/FirmwarePageRules.h"
#include "firmware/MessageBoxPrompt.h"
#include "firmware/ProgressBarUpdate.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowUpkeep.h"
#include "res/FirmwarePage.h"

#include <filesystem>
#include <system_error>

void CPropPage2::OnUpgrade() {
    if (!FirmwarePageRules::StatusIsVerified(m_strStatus)) {
        ui::messageBox(QStringLiteral("Please verify the connection!"));
        return;
    }
    if (m_strFirmwarePath.empty()) {
        ui::messageBox(QStringLiteral("Please load a file!"));
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(m_strFirmwarePath, error)) {
        ui::messageBox(
            QStringLiteral("The file does not exist : [%1]").arg(QString::fromStdString(m_strFirmwarePath)));
        return;
    }

    EnableItem(res::IDC_FW_UPGRADE, false);
    UpdateData(true);
    if (!g_communicator.m_bOpen) {
        ui::messageBox(QStringLiteral("Error: Communicator is closed"));
        EnableItem(res::IDC_FW_UPGRADE, true);
        return;
    }
    // Nothing the user does may cut a flash short; the window shows it is busy meanwhile.
    const ui::WaitCursor busy;
    const ui::InputBlockedWork work;
    RunUpdate();
    EndUpdate();
}

void CPropPage2::RunUpdate() {
    CommunicatorFlashLink link(g_communicator);
    MessageBoxPrompt prompt;
    ProgressBarUpdate progress(m_progress);
    try {
        CFirmwareUpdate(link, prompt, progress).Run(m_strFirmwarePath);
    } catch (const std::exception& error) {
        // Whatever went wrong, the link must still be closed below.
        ui::messageBox(QString::fromLocal8Bit(error.what()));
    }
}

// Every update that got past its first checks leaves the link closed, so the next one starts
// from a fresh connect and Verify.
void CPropPage2::EndUpdate() {
    EnableItem(res::IDC_FW_UPGRADE, true);
    m_progress.SetPos(0);
    m_strStatus.clear();
    UpdateData(false);
    if (CMainDialogBase* dialog = GetMainDialog())
        dialog->OnConnect();
}
