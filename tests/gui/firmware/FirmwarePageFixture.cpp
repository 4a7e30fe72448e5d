/*
 * Builds each firmware page test's world and tears it down. The constructor creates a temporary
 * program folder, a simulated box in bootloader mode with fast replies, and a shown fake main
 * dialog that holds the page in a property sheet, then opens the link. The destructor undoes these
 * steps. The helpers click page controls, write files into the folder and filter the box's
 * recorded requests by command byte.
 */
#include "FirmwarePageFixture.h"

#include "link/CMIDICommunicator.h"
#include "link/NibblePacking.h"
#include "link/SysExProtocol.h"
#include "platform/ui/Application.h"
#include "res/FirmwarePage.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <unistd.h>

namespace {
// The template is a function-local static, so the reference handed to every dialog stays valid for
// the whole run.
const ui::DialogTemplate& MainTemplate() {
    static const ui::DialogTemplate t{
        .id = 102, .caption = QStringLiteral("ZERB-20 Assistant"), .cx = 390, .cy = 265};
    return t;
}
} // namespace

// The page is added to the sheet here, but the sheet only gets its window in OnInitDialog, once
// the dialog itself exists.
FakeMainDialog::FakeMainDialog(CPropPage2& page) : ui::Dialog(MainTemplate()) {
    m_sheet.AddPage(&page);
}

bool FakeMainDialog::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    m_sheet.Create(*this);
    return true;
}

// Tests read m_connects as the count of the page's end steps. The link is closed and the sheet
// hidden only if the link is open.
void FakeMainDialog::OnConnect() {
    ++m_connects;
    if (g_communicator.m_bOpen) {
        g_communicator.Close();
        m_sheet.ShowWindow(false);
    }
}

// Members are built in declaration order, so m_page exists before m_dialog takes it by reference.
// The folder name joins the process id and the fixture's address, so separate processes and
// separate fixtures never share a folder.
FirmwarePageTest::FirmwarePageTest()
    : m_folder(std::filesystem::temp_directory_path() /
               ("zerb-fw-page-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)))),
      m_box({.mode = sim::BoxMode::Bootloader, .blMajor = 1, .blMinor = 2, .fwMajor = 3, .fwMinor = 0}),
      m_timing(std::make_unique<sim::FastReplyTiming>(std::chrono::milliseconds(30))), m_dialog(m_page) {
    std::filesystem::create_directories(m_folder);
    CPropPage2::SetProgramFolderForTesting(m_folder.string());
    ui::setMainWindow(&m_dialog);
    m_dialog.Create();
    m_dialog.ShowWindow(true);
    // A window paints only once the window system has exposed it.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.widget()));
    // The link is opened last, after the dialog is shown and exposed.
    m_box.OpenCommunicator();
}

FirmwarePageTest::~FirmwarePageTest() {
    // The main window is cleared before the dialog is destroyed, so it never points at a destroyed
    // dialog.
    ui::setMainWindow(nullptr);
    m_dialog.DestroyWindow();
    CPropPage2::SetProgramFolderForTesting("");
    std::filesystem::remove_all(m_folder);
}

void FirmwarePageTest::Verify() {
    ui::testing::click(m_page, res::IDC_FW_VERIFY);
}

std::string FirmwarePageTest::AddFile(const std::string& name, const std::string& content) {
    const auto path = m_folder / name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned. Empty content leaves an empty file.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

std::vector<std::string> FirmwarePageTest::ListEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < m_page.m_firmwareList.GetCount(); ++i)
        entries.push_back(m_page.m_firmwareList.GetText(i).toStdString());
    return entries;
}

void FirmwarePageTest::UpgradeWith(const std::string& hexText) {
    AddFile("ZERB-20_V3.00_a_MustangV2.hex", hexText);
    Verify();
    ASSERT_EQ(m_page.m_strStatus, "OK - BL V1.2, FW V3.0");
    ASSERT_EQ(m_page.m_strFirmwarePath, (m_folder / "ZERB-20_V3.00_a_MustangV2.hex").string());
    // Verify's message texts are dropped here, so Texts() then holds only what Upgrade showed.
    m_boxes.clear();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
}

bool FirmwarePageTest::Checked(int id) {
    auto* button = qobject_cast<QAbstractButton*>(m_page.GetDlgItem(id));
    return button && button->isChecked();
}

std::vector<uint32_t> FirmwarePageTest::AddressesOf(uint8_t command) {
    std::vector<uint32_t> addresses;
    for (const auto& request : RequestsOf(command)) {
        // Only adjacent equal addresses are merged, so 0x1400, 0x1400, 0x1480 gives 0x1400,
        // 0x1480. A later return to an earlier address is kept.
        const uint32_t address = UnpackAddress24(&request[SYSEX_PARAM_POS + 2]);
        if (addresses.empty() || addresses.back() != address)
            addresses.push_back(address);
    }
    return addresses;
}

std::vector<std::vector<uint8_t>> FirmwarePageTest::RequestsOf(uint8_t command) {
    std::vector<std::vector<uint8_t>> found;
    // The size check guards the read of byte 5, which is compared with the command.
    for (const auto& request : m_box.Box().Requests())
        if (request.size() > 5 && request[5] == command)
            found.push_back(request);
    return found;
}

void FirmwarePageTest::Screenshot(const QString& name) {
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    ui::testing::saveScreenshot(m_dialog.widget(),
                                QStringLiteral("/tmp/shots/") + name + QStringLiteral(".png"));
}
