#include "tests/gui/config/ConfigPageFixture.h"

#include "app/CZERB20Dlg.h"
#include "link/CMIDICommunicator.h"
#include "res/ConfigPageIds.h"
#include "res/MainDialogIds.h"

using namespace configtest;

namespace {

// The config page as the main dialog hosts it: created on every connect, removed on disconnect.
class MainDialogConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals(2, 0, false);
        ui::setMainWindow(&m_dialog);
        ASSERT_TRUE(m_dialog.Create());
        m_dialog.ShowWindow(true);
    }

    void TearDown() override {
        m_dialog.DestroyWindow();
        g_communicator.Close();
        ui::setMainWindow(nullptr);
        theApp = CZERB20App();
    }

    void Connect() {
        ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); }};
        ui::testing::click(m_dialog, res::maindlg::IDC_CONNECT);
        ASSERT_EQ(script.opened(), 1);
        ASSERT_TRUE(m_dialog.m_configPage.HasWindow());
    }

    void Disconnect() { ui::testing::click(m_dialog, res::maindlg::IDC_CONNECT); }

    void OpenFile(const QString& name) {
        const QString path = m_dir.filePath(name);
        ASSERT_TRUE(g_settingsV2.SaveToFile(path.toStdString()));
        m_files.Answer(path);
        ui::testing::click(m_dialog.m_configPage, res::config::IDC_OPEN);
    }

    ui::testing::ScriptedMessageBoxes m_boxes;
    ui::testing::ScriptedFileDialogs m_files;
    ui::testing::MemoryProfileStore m_profile;
    QTemporaryDir m_dir;
    CZERB20Dlg m_dialog;
};

TEST_F(MainDialogConfigTest, ConnectReadsTheBoxAndReconnectsKeepOneFileName) {
    sim::LoopbackBox box({.fwMajor = 3, .fwMinor = 0});
    box.Box().SetMemory(SampleImageV2());
    Connect();
    EXPECT_EQ(ImageOf(g_settingsV2), SampleImageV2());
    EXPECT_EQ(Selection(m_dialog.m_configPage, res::config::IDC_MODE), 3);
    EXPECT_TRUE(m_dialog.m_configPage.HasTimer(1));

    OpenFile("first.z20");
    EXPECT_EQ(m_dialog.GetWindowText(), "first.z20 - " + kMainCaption);
    Disconnect();
    EXPECT_FALSE(m_dialog.m_configPage.HasWindow());

    Connect();
    OpenFile("second.z20");
    EXPECT_EQ(m_dialog.GetWindowText(), "second.z20 - " + kMainCaption);
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(MainDialogConfigTest, OfflineEditsTheVersionTwoSettingsWithoutTheBox) {
    ui::testing::click(m_dialog, res::maindlg::IDC_OFFLINE);
    CPropPage1& page = m_dialog.m_configPage;
    ASSERT_TRUE(page.HasWindow());
    EXPECT_FALSE(page.IsItemEnabled(res::config::IDC_READ));
    EXPECT_FALSE(page.HasTimer(1));
    EXPECT_EQ(page.m_sheet.GetPageCount(), 3);

    ui::testing::chooseComboEntry(page, res::config::IDC_CHNL_UPR, 15);
    EXPECT_EQ(g_settingsV2.GetMustangChnlUpr(), 15);
    EXPECT_TRUE(m_boxes.requests().empty());
}

} // namespace
