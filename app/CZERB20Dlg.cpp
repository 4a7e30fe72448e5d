/*
 * Runs the main window through three states: not connected, connected and off-line. The sheet
 * keeps the firmware page as page 0; the config page is added as page 1 when the normal firmware
 * answers or off-line mode starts, and ShowNotConnected removes it again. Connect and Disconnect
 * share one button, whose action OnConnect chooses from theApp.m_offline and from whether
 * g_communicator is open.
 */
#include "app/CZERB20Dlg.h"

#include "app/CAboutDlg.h"
#include "app/CDlgConnect.h"
#include "appstate/CZERB20App.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/MessageBox.h"
#include "res/MainDialogTemplate.h"
#include "res/Pictures.h"
#include "res/Strings.h"

using namespace res::maindlg;

namespace {

// The sheet's tabs start this far right of and below its own top-left corner.
constexpr int kSheetInset = 7;

} // namespace

CZERB20Dlg::CZERB20Dlg() : ui::Dialog(res::MainDialogTemplate()), m_hIcon(res::ProgramIconSet()) {
    OnClicked(IDC_CONNECT, [this] { OnConnect(); });
    OnClicked(IDC_OFFLINE, [this] { OnOffline(); });
}

// The sheet's window is destroyed first, while the dialog hosting it still exists.
CZERB20Dlg::~CZERB20Dlg() {
    m_sheet.DestroyWindow();
    DestroyWindow();
}

bool CZERB20Dlg::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    const QString about = res::LoadString(res::IDS_ABOUTBOX);
    if (!about.isEmpty())
        AddSystemMenuItem(IDM_ABOUTBOX, about);
    SetIcon(m_hIcon);

    m_sheet.AddPage(&m_firmwarePage);
    m_sheet.AddPage(&m_configPage);
    // Created with both pages, so the sheet is sized for the larger; the firmware page, active,
    // is created and initialised now.
    m_sheet.Create(*this);
    if (QWidget* place = GetDlgItem(IDC_SHEET_PLACE))
        m_sheet.MoveTo(place->geometry().topLeft() - QPoint(kSheetInset, kSheetInset));
    // Hidden until a connect; page 1 is removed so only the firmware page is left.
    m_sheet.ShowWindow(false);
    m_sheet.RemovePage(1);
    return true;
}

void CZERB20Dlg::OnSysCommand(int command) {
    // The low four bits of the command are ignored in the comparison.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    }
}

void CZERB20Dlg::ShowNotConnected() {
    SetItemText(IDC_CONNECT, QStringLiteral("Connect"));
    ShowItem(IDC_OFFLINE, true);
    m_sheet.ShowWindow(false);
    // The count check makes this harmless when the config page was never added.
    if (m_sheet.GetPageCount() > 1)
        m_sheet.RemovePage(1);
    ShowItem(IDC_STATUS, true);
    SetItemText(IDC_STATUS, res::LoadString(res::IDS_CONNECT_HINT));
    ShowItem(IDC_DISCONNECTED, true);
}

void CZERB20Dlg::OnConnect() {
    if (theApp.m_offline == 1) {
        ShowNotConnected();
        theApp.m_offline = 0; // the version bytes stay at 2.1 until the next version query
        return;
    }
    // Disconnect: the link is closed and the look reset even if Close throws.
    if (g_communicator.m_bOpen) {
        try {
            g_communicator.Close();
        } catch (const std::exception& error) {
            ui::messageBox(QString::fromLocal8Bit(error.what()));
        }
        ShowNotConnected();
        return;
    }

    ShowItem(IDC_OFFLINE, false);
    CDlgConnect connect;
    // Both OK and an open link are needed; a cancelled dialog brings the Offline button back.
    if (connect.DoModal() == ui::IDOK && g_communicator.m_bOpen) {
        m_blMajor = connect.m_blMajor;
        m_blMinor = connect.m_blMinor;
        m_fwMajor = connect.m_fwMajor;
        m_fwMinor = connect.m_fwMinor;
        // Bootloader 0.0 means the normal firmware answered, so the config page is added and
        // shown; otherwise the firmware page is shown alone.
        if (m_blMajor == 0 && m_blMinor == 0) {
            m_sheet.AddPage(&m_configPage);
            m_sheet.SetActivePage(1);
            ShowItem(IDC_STATUS, true);
            SetItemText(IDC_STATUS,
                        QStringLiteral("ZERB-20 Firmware V%1.%2 detected.\r\nA Flashing 'ZERB-20 "
                                       "Write' indicates you have changes not yet stored to the device")
                            .arg(m_fwMajor)
                            .arg(m_fwMinor));
        } else {
            m_sheet.SetActivePage(0);
            ShowItem(IDC_STATUS, false);
        }
        SetItemText(IDC_CONNECT, QStringLiteral("Disconnect"));
        m_sheet.ShowWindow(true);
        ShowItem(IDC_DISCONNECTED, false);
    } else {
        ShowItem(IDC_OFFLINE, true);
    }
}

void CZERB20Dlg::OnOffline() {
    theApp.m_offline = 1;
    // Version 2.1 makes GetCurrentSettings pick the version-2 layout while off-line.
    theApp.m_fwMajor = 2;
    theApp.m_fwMinor = 1;
    m_sheet.AddPage(&m_configPage);
    m_sheet.SetActivePage(1);
    ShowItem(IDC_STATUS, true);
    SetItemText(IDC_STATUS, QStringLiteral("ZERB-20 Assistant In Off-line mode"));
    SetItemText(IDC_CONNECT, QStringLiteral("Disconnect"));
    m_sheet.ShowWindow(true);
    ShowItem(IDC_OFFLINE, false);
    ShowItem(IDC_DISCONNECTED, false);
}
