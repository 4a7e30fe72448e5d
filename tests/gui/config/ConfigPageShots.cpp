#include "tests/gui/config/ConfigPageFixture.h"

#include "app/CAboutDlg.h"
#include "app/CDlgConnect.h"
#include "app/CZERB20Dlg.h"
#include "res/MainDialogIds.h"
#include "tests/gui/support/PixelMeasure.h"

#include <QApplication>
#include <QDir>

using namespace configtest;

namespace {

// Pictures of the pages for looking at them: set ZERB_SHOT_DIR to a folder to get them.
class ConfigPageShots : public ConfigPageFixture {
protected:
    void SetUp() override {
        m_shotDir = qEnvironmentVariable("ZERB_SHOT_DIR");
        if (m_shotDir.isEmpty())
            GTEST_SKIP() << "ZERB_SHOT_DIR is not set";
        QDir().mkpath(m_shotDir);
    }

    void Shoot(const QString& name) {
        m_host.ShowWindow(true);
        // The window takes the larger of its size hint and the sheet's size in each direction, so
        // the whole sheet is in the picture.
        m_host.widget()->resize(m_host.widget()->sizeHint().expandedTo(m_sheet.widget()->size()));
        EXPECT_TRUE(ui::testing::saveScreenshot(m_host.widget(), m_shotDir + "/" + name + ".png"));
    }

    QString m_shotDir;
};

TEST_F(ConfigPageShots, Online) {
    ShowOnline(3, SampleImageV2());
    Shoot("config-online");
    // CtrlPage is called only to switch the tab; the page it returns is not needed here.
    CtrlPage(1);
    Shoot("ctrl2-online");
    CtrlPage(0);
    Shoot("ctrl1-online");
}

TEST_F(ConfigPageShots, Offline) {
    ShowOffline();
    Shoot("config-offline");
    m_page.m_sheet.SetActivePage(2);
    Shoot("translations-offline");
}

// The main dialog off-line with CTRL1's TIP switch stepping down and mirrored, untouched.
TEST_F(ConfigPageShots, MirroredTipOffline) {
    // The globals start on-line. Clicking the off-line button then builds the off-line pages,
    // which show these footswitch values.
    ResetGlobals(2, 1, false);
    g_settingsV2.SetFSOpMode(0, 0, 4);
    g_settingsV2.SetFSValue(0, 0, 20);
    g_settingsV2.SetFSMirrored(0, 1);
    CZERB20Dlg dialog;
    ui::setMainWindow(&dialog);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(true);
    ui::testing::click(dialog, res::maindlg::IDC_OFFLINE);
    EXPECT_TRUE(ui::testing::saveScreenshot(dialog.widget(), m_shotDir + "/main-offline-mirrored-tip.png"));
    dialog.m_configPage.m_ctrlPage[0].m_sheet.SetActivePage(1);
    EXPECT_TRUE(ui::testing::saveScreenshot(dialog.widget(), m_shotDir + "/main-offline-mirrored-ring.png"));
    dialog.DestroyWindow();
    ui::setMainWindow(nullptr);
    // A fresh CZERB20App replaces theApp, so the off-line state left by the click does not carry
    // into later tests.
    theApp = CZERB20App();
}

TEST_F(ConfigPageShots, VersionOne) {
    ShowOnline(1, SampleImageV1(), 4);
    Shoot("config-v1");
}

// The main dialog off-line, the About box and the connect dialog under a dark desktop theme.
TEST_F(ConfigPageShots, DarkTheme) {
    // The application palette is restored at the end. processEvents lets widgets take the dark
    // palette before the dialog is created.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    QCoreApplication::processEvents();
    ResetGlobals(2, 1, false);
    {
        CZERB20Dlg dialog;
        ui::setMainWindow(&dialog);
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(true);
        EXPECT_TRUE(ui::testing::saveScreenshot(dialog.widget(), m_shotDir + "/dark-main-not-connected.png"));
        ui::testing::click(dialog, res::maindlg::IDC_OFFLINE);
        EXPECT_TRUE(ui::testing::saveScreenshot(dialog.widget(), m_shotDir + "/dark-main-offline.png"));
        // The script's two steps answer the modal dialogs in turn: About is closed with OK, then
        // the connect dialog with Cancel.
        ui::testing::ModalScript script{
            [this](ui::Dialog& d) {
                ui::testing::saveScreenshot(d.widget(), m_shotDir + "/dark-about.png");
                d.EndDialog(ui::IDOK);
            },
            [this](ui::Dialog& d) {
                ui::testing::saveScreenshot(d.widget(), m_shotDir + "/dark-connect.png");
                d.EndDialog(ui::IDCANCEL);
            }};
        CAboutDlg about;
        about.DoModal();
        CDlgConnect connect;
        connect.DoModal();
        dialog.DestroyWindow();
        ui::setMainWindow(nullptr);
    }
    theApp = CZERB20App();
    QApplication::setPalette(saved);
}

} // namespace
