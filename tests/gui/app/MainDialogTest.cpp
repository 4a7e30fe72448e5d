/*
 * Drives the main window through its states (not connected, connected to normal firmware or to the
 * bootloader, and off-line) and checks what the user then sees: captions, status text, which
 * controls show, the property sheet's pages and the stored versions. A sim::LoopbackBox built
 * inside a test answers the connect with the firmware or bootloader versions it is given. A
 * ui::testing::ModalScript answers each modal dialog with its steps, in the order the dialogs
 * open, and counts how many opened. The MainDialog tests work on the fixture's dialog.
 * ApplicationRun starts the whole program through InitInstance, where the main dialog's run is the
 * program's life.
 */
#include "AppFixture.h"

#include "app/CZERB20Dlg.h"
#include "appstate/CurrentSettings.h"
#include "platform/midi/LoopbackPeer.h"
#include "res/MainDialogIds.h"
#include "res/Strings.h"
#include "settings/SettingsObjects.h"
#include "tests/sim/LoopbackBox.h"

#include <QAction>
#include <QPushButton>

namespace {

using namespace res::maindlg;

// The hint shown at start and again after a cancelled connect. After a disconnect the status shows
// IDS_CONNECT_HINT instead, and the button reads "Connect" without the dots.
const QString kStartHint =
    "Make sure you have connected the ZERB-20 properly using a USB-to-MIDI adapter cable "
    "and then press the Connect button.\r\nYou may also use the Off-line mode to play "
    "around with the software.";

struct MainDialog : MainDialogFixture {
    // One modal step: OK in the connect dialog.
    void ConnectWithOk() {
        // The script lives only for this call, so any dialog opened after it returns needs steps
        // of its own.
        ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); }};
        ui::testing::click(dialog, IDC_CONNECT);
        // Exactly one modal dialog, the connect dialog, must have opened for the click.
        ASSERT_EQ(script.opened(), 1);
    }

    bool Shown(int id) const { return dialog.IsItemVisible(id); }
    QString Text(int id) const { return dialog.GetItemText(id); }
};

TEST_F(MainDialog, StartsNotConnectedWithTheFirmwarePageReadyBehindTheHint) {
    EXPECT_EQ(dialog.GetWindowText(), "ZERB-20 Assistant V3.00");
    EXPECT_EQ(Text(IDC_CONNECT), "Connect...");
    EXPECT_TRUE(Shown(IDC_OFFLINE));
    EXPECT_TRUE(Shown(IDC_DISCONNECTED));
    EXPECT_TRUE(Shown(IDC_STATUS));
    EXPECT_EQ(Text(IDC_STATUS), kStartHint);
    EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
    EXPECT_EQ(dialog.m_sheet.GetPageCount(), 1);
    EXPECT_EQ(dialog.m_sheet.GetPage(0), &dialog.m_firmwarePage);
    EXPECT_TRUE(dialog.m_firmwarePage.HasWindow()) << "initialised while the sheet is hidden";
    EXPECT_FALSE(dialog.m_configPage.HasWindow());
    EXPECT_EQ(dialog.m_blMajor, 0);
    EXPECT_EQ(dialog.m_blMinor, 0);
    const QPoint place = dialog.GetDlgItem(IDC_SHEET_PLACE)->geometry().topLeft();
    // The sheet sits 7 pixels up and to the left of the placeholder control: a placeholder at (20,
    // 30) puts the sheet at (13, 23).
    EXPECT_EQ(dialog.m_sheet.widget()->pos(), place - QPoint(7, 7));
    EXPECT_EQ(ui::testing::clippedTexts(dialog.widget()), std::vector<QString>{});
    ui::testing::saveShotIfAsked(dialog.widget(), "main-not-connected");
}

TEST_F(MainDialog, ConnectingToNormalFirmwareShowsTheConfigPage) {
    sim::LoopbackBox box({.fwMajor = 3, .fwMinor = 0});
    ConnectWithOk();
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    EXPECT_EQ(Text(IDC_CONNECT), "Disconnect");
    EXPECT_FALSE(Shown(IDC_OFFLINE));
    EXPECT_FALSE(Shown(IDC_DISCONNECTED));
    EXPECT_TRUE(Shown(IDC_STATUS));
    EXPECT_EQ(Text(IDC_STATUS),
              "ZERB-20 Firmware V3.0 detected.\r\nA Flashing 'ZERB-20 Write' indicates you have "
              "changes not yet stored to the device");
    EXPECT_TRUE(dialog.m_sheet.IsWindowVisible());
    // Connected to normal firmware, the sheet holds the firmware page and the config page, and it
    // opens on the config page.
    EXPECT_EQ(dialog.m_sheet.GetPageCount(), 2);
    EXPECT_EQ(dialog.m_sheet.GetActivePage(), &dialog.m_configPage);
    EXPECT_TRUE(dialog.m_configPage.HasWindow());
    EXPECT_EQ((std::array<int, 4>{dialog.m_blMajor, dialog.m_blMinor, dialog.m_fwMajor, dialog.m_fwMinor}),
              (std::array<int, 4>{0, 0, 3, 0}));
    // Firmware 3.0 selects g_settingsV2 as the current settings, while firmware 1.4 further down
    // selects g_settingsV1.
    EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV2));
    ui::testing::saveShotIfAsked(dialog.widget(), "main-connected-firmware");

    ui::testing::click(dialog, IDC_CONNECT);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_EQ(Text(IDC_CONNECT), "Connect");
    EXPECT_TRUE(Shown(IDC_OFFLINE));
    EXPECT_TRUE(Shown(IDC_DISCONNECTED));
    EXPECT_EQ(Text(IDC_STATUS), res::LoadString(res::IDS_CONNECT_HINT));
    EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
    EXPECT_EQ(dialog.m_sheet.GetPageCount(), 1);
    EXPECT_FALSE(dialog.m_configPage.HasWindow()) << "removing the page destroys its window";
}

TEST_F(MainDialog, ConnectingToTheBootloaderShowsOnlyTheFirmwarePage) {
    // In bootloader mode only the firmware page is present, and the status line is hidden as well,
    // unlike every other state tested here.
    sim::LoopbackBox box({.mode = sim::BoxMode::Bootloader, .blMajor = 1, .blMinor = 2, .fwMajor = 3});
    ConnectWithOk();
    EXPECT_EQ(Text(IDC_CONNECT), "Disconnect");
    EXPECT_FALSE(Shown(IDC_STATUS));
    EXPECT_FALSE(Shown(IDC_OFFLINE));
    EXPECT_FALSE(Shown(IDC_DISCONNECTED));
    EXPECT_TRUE(dialog.m_sheet.IsWindowVisible());
    EXPECT_EQ(dialog.m_sheet.GetPageCount(), 1);
    EXPECT_EQ(dialog.m_sheet.GetActiveIndex(), 0);
    EXPECT_EQ(dialog.m_blMajor, 1);
    EXPECT_EQ(dialog.m_blMinor, 2);
    ui::testing::saveShotIfAsked(dialog.widget(), "main-connected-bootloader");

    // The end of a firmware update disconnects through the main window.
    GetMainDialog()->OnConnect();
    // OnConnect, called while connected, disconnects just as the Disconnect button does.
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_EQ(Text(IDC_CONNECT), "Connect");
    EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
    EXPECT_EQ(dialog.m_blMajor, 1) << "the last connect's versions stay";
}

TEST_F(MainDialog, CancellingTheConnectDialogOnlyBringsBackOffLine) {
    sim::LoopbackBox box;
    ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::click(d, ui::IDCANCEL); }};
    ui::testing::click(dialog, IDC_CONNECT);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_TRUE(Shown(IDC_OFFLINE));
    EXPECT_EQ(Text(IDC_CONNECT), "Connect...");
    EXPECT_EQ(Text(IDC_STATUS), kStartHint);
    EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
    // The cancelled connect leaves the firmware major at 2, the same value the off-line test
    // shows.
    EXPECT_EQ(theApp.m_fwMajor, 2);
}

TEST_F(MainDialog, ASilentBoxLeavesTheDialogNotConnected) {
    sim::LoopbackBox box;
    // The box gets a NoReply fault, so the connect started by OK fails and brings up the error
    // box. The same dialog is then cancelled, and the boxes fixture records the error box's text.
    box.Box().AddFault({.fault = sim::Fault::NoReply, .times = -1});
    ui::testing::ModalScript script{[](ui::Dialog& d) {
        ui::testing::click(d, ui::IDOK);
        ui::testing::click(d, ui::IDCANCEL);
    }};
    ui::testing::click(dialog, IDC_CONNECT);
    EXPECT_EQ(boxes.texts(),
              (std::vector<QString>{"Error: Could not talk to the ZERB-20. Please check the connection."}));
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_TRUE(Shown(IDC_OFFLINE));
    EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
}

TEST_F(MainDialog, OffLineAndBack) {
    ui::testing::click(dialog, IDC_OFFLINE);
    EXPECT_EQ(theApp.m_offline, 1);
    // Off-line sets firmware 2.1 and selects g_settingsV2, and it shows the config page just as a
    // connect to firmware 3.0 does.
    EXPECT_EQ(theApp.m_fwMajor, 2);
    EXPECT_EQ(theApp.m_fwMinor, 1);
    EXPECT_EQ(Text(IDC_STATUS), "ZERB-20 Assistant In Off-line mode");
    EXPECT_EQ(Text(IDC_CONNECT), "Disconnect");
    EXPECT_FALSE(Shown(IDC_OFFLINE));
    EXPECT_FALSE(Shown(IDC_DISCONNECTED));
    EXPECT_TRUE(dialog.m_sheet.IsWindowVisible());
    EXPECT_EQ(dialog.m_sheet.GetActivePage(), &dialog.m_configPage);
    EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV2));
    ui::testing::saveShotIfAsked(dialog.widget(), "main-offline");

    ui::testing::click(dialog, IDC_CONNECT);
    EXPECT_EQ(theApp.m_offline, 0);
    EXPECT_EQ(theApp.m_fwMajor, 2) << "2.1 stays until the next version query";
    EXPECT_EQ(theApp.m_fwMinor, 1);
    EXPECT_EQ(Text(IDC_CONNECT), "Connect");
    EXPECT_EQ(Text(IDC_STATUS), res::LoadString(res::IDS_CONNECT_HINT));
    EXPECT_TRUE(Shown(IDC_OFFLINE));
    EXPECT_EQ(dialog.m_sheet.GetPageCount(), 1);
    EXPECT_FALSE(dialog.m_configPage.HasWindow());
}

TEST_F(MainDialog, CurrentSettingsFollowTheConnectedFirmware) {
    {
        sim::LoopbackBox box({.fwMajor = 1, .fwMinor = 4});
        ConnectWithOk();
        EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV1));
        // The first 31 characters are exactly "ZERB-20 Firmware V1.4 detected.", so the rest of
        // the status text is not compared.
        EXPECT_EQ(Text(IDC_STATUS).left(31), "ZERB-20 Firmware V1.4 detected.");
        ui::testing::click(dialog, IDC_CONNECT);
    }
    // The box's block has ended by now. Going off-line afterwards switches the current settings
    // back to g_settingsV2.
    ui::testing::click(dialog, IDC_OFFLINE);
    EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV2));
}

TEST_F(MainDialog, TheConfigPageIsCreatedAnewOnEveryEntry) {
    ui::testing::click(dialog, IDC_OFFLINE);
    QWidget* first = dialog.m_configPage.widget();
    ASSERT_NE(first, nullptr);
    ui::testing::click(dialog, IDC_CONNECT);
    EXPECT_FALSE(dialog.m_configPage.HasWindow());
    // Leaving through IDC_CONNECT destroyed the page's window, so the window exists again only
    // because entering off-line creates it anew.
    ui::testing::click(dialog, IDC_OFFLINE);
    EXPECT_TRUE(dialog.m_configPage.HasWindow());
}

TEST_F(MainDialog, TheAboutEntryOpensTheAboutBox) {
    const auto actions = dialog.widget()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "&About ZERB20...");
    QString caption;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        caption = d.GetWindowText();
        EXPECT_EQ(ui::testing::clippedTexts(d.widget()), std::vector<QString>{});
        ui::testing::saveShotIfAsked(d.widget(), "about");
        ui::testing::click(d, ui::IDOK);
    }};
    actions[0]->trigger();
    EXPECT_EQ(caption, "About ZERB-20");
    // Both commands match once their low four bits are dropped: 0x0011 and 0x001F each give
    // 0x0010, so each one opens the About box again. 0x0020 stays 0x0020 and opens nothing. That
    // leaves the count at 3: one from the action and two from these commands.
    for (int command : {0x0011, 0x001F})
        dialog.OnSysCommand(command);
    EXPECT_EQ(script.opened(), 3) << "the low four bits are ignored";
    dialog.OnSysCommand(0x0020);
    EXPECT_EQ(script.opened(), 3);
}

struct ApplicationRun : AppFixture {};

// The main dialog's run is the program's life: when it ends with the box still connected, the
// link is closed before the run returns, while everything the link needs still exists.
TEST_F(ApplicationRun, ClosingTheMainDialogWhileConnectedClosesTheLink) {
    sim::LoopbackBox box({.fwMajor = 3, .fwMinor = 0});
    // Steps go to dialogs in the order they open. The first step answers the main dialog and the
    // second answers the connect dialog that its click opens, so the connect step runs while the
    // main dialog's step waits inside the click.
    ui::testing::ModalScript script{
        [](ui::Dialog& main) {
            ui::testing::click(main, IDC_CONNECT);
            ASSERT_EQ(g_communicator.m_bOpen, 1);
            main.widget()->close(); // the close box
        },
        [](ui::Dialog& connect) { ui::testing::click(connect, ui::IDOK); },
    };
    // InitInstance returns false once the main dialog's run ends, here through close(), with the
    // link still open at that moment.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(script.opened(), 2);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    // Both MIDI devices and the loopback peer's input must be closed, and no main window may
    // remain afterwards.
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::CLOSED);
    EXPECT_EQ(g_communicator.m_outDevice.GetState(), midi::CMIDIOutDevice::CLOSED);
    EXPECT_FALSE(box.Peer().inputOpen());
    EXPECT_EQ(ui::mainWindow(), nullptr);
}

} // namespace
