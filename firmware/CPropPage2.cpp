/*
 * Runs the firmware page. The constructor ties each button and list to a handler, and
 * DoDataExchange binds members to controls. UpdateData(true) is called before members are read and
 * UpdateData(false) after they change. OnVerify asks the box for its versions through the shared
 * communicator, sets the status and verified flag and stores the versions in the app. It then
 * refills the list from the program folder's HEX files, and the selection sets the firmware path.
 * UpdateVisibility shows controls from the verified flag, the chosen source and the main dialog's
 * bootloader version.
 */
#include "firmware/CPropPage2.h"

#include "appstate/CMainDialogBase.h"
#include "appstate/CZERB20App.h"
#include "firmware/FirmwareFiles.h"
#include "firmware/FirmwarePageRules.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "res/FirmwarePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <exception>

namespace {
// A nonempty value replaces the program folder; SetProgramFolderForTesting keeps a trailing slash
// on it.
std::string g_programFolderForTesting;

// The tab stop of the recommendation column, in dialog units.
constexpr int kRecommendationTabStop = 120;
} // namespace

// The handlers capture this, so they are valid only while the page exists.
CPropPage2::CPropPage2() : ui::PropertyPage(res::FirmwarePageTemplate()) {
    OnClicked(res::IDC_FW_VERIFY, [this] { OnVerify(); });
    OnClicked(res::IDC_FW_BROWSE, [this] { OnBrowse(); });
    OnClicked(res::IDC_FW_UPGRADE, [this] { OnUpgrade(); });
    OnClicked(res::IDC_FW_SOURCE_LIST, [this] { OnSourceChange(); });
    OnClicked(res::IDC_FW_SOURCE_OTHER, [this] { OnSourceChange(); });
    OnSelChange(res::IDC_FW_LIST, [this] { OnFirmwareSelChange(); });
}

void CPropPage2::DoDataExchange(ui::DataExchange& dx) {
    dx.Control(res::IDC_FW_PROGRESS, m_progress);
    dx.Text(res::IDC_FW_STATUS, m_strStatus);
    dx.Text(res::IDC_FW_PATH, m_strFirmwarePath);
    dx.Radio(res::IDC_FW_SOURCE_LIST, m_nSource);
    dx.Control(res::IDC_FW_LIST, m_firmwareList);
}

bool CPropPage2::OnInitDialog() {
    ui::PropertyPage::OnInitDialog();
    UpdateData(false);
    return true;
}

bool CPropPage2::OnSetActive() {
    m_strStatus.clear();
    // Reactivating the page drops the verification, so Verify has to run again.
    m_bVerified = 0;
    UpdateData(false);
    UpdateVisibility();
    return ui::PropertyPage::OnSetActive();
}

void CPropPage2::OnVerify() {
    UpdateData(true);
    if (!g_communicator.m_bOpen) {
        ui::messageBox(QStringLiteral("Error: Communication is closed"));
        return;
    }
    uint8_t blMajor = 0, blMinor = 0, fwMajor = 0, fwMinor = 0;
    // answered stays 0 when GetVersion throws, which leads to "ERROR!".
    int answered = 0;
    try {
        answered = g_communicator.GetVersion(blMajor, blMinor, fwMajor, fwMinor);
    } catch (const std::exception& error) {
        // A port that vanished counts as a box that did not answer.
        ui::messageBox(QString::fromLocal8Bit(error.what()));
    }
    if (!answered) {
        m_strStatus = "ERROR!";
    } else if (blMajor == 0 && blMinor == 0) {
        m_strStatus = "ERROR: ZERB-20 NOT IN PROGRAMMING MODE!";
    } else {
        m_strStatus = FirmwarePageRules::VerifiedStatus(blMajor, blMinor, fwMajor, fwMinor);
        theApp.m_fwMajor = fwMajor;
        theApp.m_fwMinor = fwMinor;
        theApp.m_blMajor = blMajor;
        theApp.m_blMinor = blMinor;
        m_bVerified = 1;
    }
    // The list is refilled after every Verify, even a failed one.
    FillFirmwareList();
    UpdateVisibility();
    UpdateData(false);
}

void CPropPage2::UpdateVisibility() {
    const CMainDialogBase* dialog = GetMainDialog();
    const auto v = FirmwarePageRules::VisibilityFor(
        m_bVerified != 0, m_nSource, dialog ? dialog->m_blMajor : 0, dialog ? dialog->m_blMinor : 0);
    ShowItem(res::IDC_FW_SOURCE_LIST, v.radios);
    ShowItem(res::IDC_FW_SOURCE_OTHER, v.radios);
    ShowItem(res::IDC_FW_LIST, v.list);
    for (int id : {res::IDC_FW_OTHER_HINT, res::IDC_FW_PATH, res::IDC_FW_BROWSE})
        ShowItem(id, v.otherFile);
    for (int id :
         {res::IDC_FW_UPGRADE_HINT, res::IDC_FW_UPGRADE, res::IDC_FW_PROGRESS_LABEL, res::IDC_FW_PROGRESS})
        ShowItem(id, v.update);
    ShowItem(res::IDC_FW_STEPS, v.steps);
}

std::string CPropPage2::GetProgramFolder() {
    if (!g_programFolderForTesting.empty())
        return g_programFolderForTesting;
    const std::string folder = FirmwareFiles::ProgramFolder();
    if (!folder.empty())
        return folder;
    // The fallback is the executable's folder in file-system encoding, with a slash appended.
    return QFile::encodeName(QDir(QCoreApplication::applicationDirPath()).absolutePath()).toStdString() + "/";
}

void CPropPage2::SetProgramFolderForTesting(const std::string& folder) {
    // Example: "/tmp/fw" is stored as "/tmp/fw/".
    g_programFolderForTesting = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

void CPropPage2::FillFirmwareList() {
    m_firmwareList.ResetContent();
    std::vector<std::string> names = FirmwareFiles::FindHexNames(GetProgramFolder());
    FirmwareFiles::SortDescending(names);
    for (const std::string& name : names)
        AddFirmwareEntry(name);
    // After the descending sort, the first entry is selected and its path is filled in at once.
    if (m_firmwareList.GetCount() > 0) {
        m_firmwareList.SetCurSel(0);
        OnFirmwareSelChange();
    }
}

void CPropPage2::AddFirmwareEntry(const std::string& name) {
    const std::optional<std::string> entry = FirmwareFiles::EntryText(name);
    // Names for which EntryText gives nothing are left out of the list.
    if (!entry)
        return;
    // Shown as well as UTF-8 allows; opened by its own bytes.
    m_firmwareList.AddString(QString::fromStdString(*entry), *entry);
    m_firmwareList.SetTabStops(kRecommendationTabStop);
}

void CPropPage2::OnFirmwareSelChange() {
    const int selection = m_firmwareList.GetCurSel();
    // With no selection, the path is cleared.
    if (selection < 0) {
        m_strFirmwarePath.clear();
    } else {
        const std::string entry = m_firmwareList.GetBytes(selection);
        // The path is built from the entry's stored bytes, not its displayed text: program folder
        // + name + ".hex".
        m_strFirmwarePath = GetProgramFolder() + FirmwareFiles::NameOfEntry(entry) + ".hex";
    }
    UpdateData(false);
}

void CPropPage2::OnBrowse() {
    UpdateData(true);
    // This tests the status text, not m_bVerified.
    if (!FirmwarePageRules::StatusIsVerified(m_strStatus)) {
        ui::messageBox(QStringLiteral("Please verify the connection!"));
        return;
    }
    const std::optional<QString> path = ui::fileDialog({.open = true,
                                                        .defaultExt = QStringLiteral("*.*"),
                                                        .filter = QStringLiteral("(*.hex)|*.hex||"),
                                                        .fileMustExist = true});
    if (!path)
        return;
    UpdateData(true);
    // The path is stored as the UTF-8 bytes of the chosen name.
    m_strFirmwarePath = path->toStdString();
    UpdateData(false);
}

void CPropPage2::OnSourceChange() {
    // The chosen source is read first, because UpdateVisibility depends on m_nSource.
    UpdateData(true);
    UpdateVisibility();
    UpdateData(false);
}
