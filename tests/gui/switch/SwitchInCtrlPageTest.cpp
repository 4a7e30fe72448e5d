/*
 * Puts the CTRL page in a property sheet on a shown host window and checks how the CTRL page
 * shares settings with the TIP and RING footswitch pages in its inner sheet. SetUp fixes version
 * 2.1, off-line, with default version-2 settings, before the page is added to the sheet. TearDown
 * destroys the sheet before the host and resets the shared application state for the next test. A
 * footswitch page has a window only after its tab has been shown, and the tests check what a
 * CTRL-page change does to pages that have been shown and pages that have not.
 */
#include "appstate/CZERB20App.h"
#include "pages/CPropPageCtrl.h"
#include "platform/ui/PropertySheet.h"
#include "tests/gui/support/UiTesting.h"
#include "res/CtrlPageIds.h"
#include "res/SwitchPageTemplate.h"
#include "settings/SettingsObjects.h"
#include "tests/gui/support/LayoutCheck.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using res::footswitch::IDC_CHANNEL;
using res::footswitch::IDC_COMMAND;

// Returns the current index of the combo box with this id.
int Selection(ui::Window& window, int id) {
    return qobject_cast<QComboBox*>(window.GetDlgItem(id))->currentIndex();
}

// CTRL2's page in a sheet of its own, off-line (version-2 settings), on screen.
class SwitchInCtrlPage : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.m_fwMajor = 2;
        theApp.m_fwMinor = 1;
        theApp.m_offline = 1;
        g_settingsV2.SetDefaults();
        host = std::make_unique<QWidget>();
        host->resize(1000, 640);
        host->show();
        // Index 1 is CTRL2, so its switches are jack 1 in the settings; jack 0 belongs to CTRL1.
        ctrl.m_nCtrl = 1;
        sheet.AddPage(&ctrl);
    }

    void TearDown() override {
        // The sheet was created under host, so the sheet goes first.
        sheet.DestroyWindow();
        host.reset();
        theApp.m_offline = 0;
        theApp.m_fwMinor = 0;
        g_settingsV2.SetDefaults();
    }

    void Open() { ASSERT_TRUE(sheet.Create(host.get())); }

    CPropPageSwitch& tip() { return ctrl.m_switchPage[0]; }
    CPropPageSwitch& ring() { return ctrl.m_switchPage[1]; }

    std::unique_ptr<QWidget> host;
    ui::PropertySheet sheet;
    CPropPageCtrl ctrl;
};

TEST_F(SwitchInCtrlPage, ChannelChangeShowsInBothShownPagesAndInTheMessages) {
    // Commands 2 and 0 are the program change and control change groups of the layout test, so the
    // channel shows up in the status bytes checked below.
    g_settingsV2.SetFSOpMode(1, 0, 2);
    g_settingsV2.SetFSValue(1, 0, 33);
    g_settingsV2.SetFSOpMode(1, 1, 0);
    g_settingsV2.SetFSValue(1, 1, 7);
    g_settingsV2.SetFSOpMode(0, 0, 2);
    Open();
    ASSERT_TRUE(tip().HasWindow());
    ASSERT_FALSE(ring().HasWindow());
    // Showing RING's tab once gives it a window; going back puts TIP on screen again.
    ctrl.m_sheet.SetActivePage(1);
    ctrl.m_sheet.SetActivePage(0);
    ASSERT_TRUE(ring().HasWindow());

    ui::testing::chooseComboEntry(ctrl, res::ctrl::IDC_CHANNEL, 12);

    EXPECT_EQ(Selection(tip(), IDC_CHANNEL), 12);
    EXPECT_EQ(Selection(ring(), IDC_CHANNEL), 12);
    // Channel index 12 (0x0C) on 0xC0 gives 0xCC; RING's control change gets 0xBC in both its ON
    // and OFF bytes.
    EXPECT_EQ(g_settingsV2.GetOnBytes(1, 0)[0], 0xCC);
    EXPECT_EQ(g_settingsV2.GetOnBytes(1, 0)[1], 33);
    EXPECT_EQ(g_settingsV2.GetOnBytes(1, 1)[0], 0xBC);
    EXPECT_EQ(g_settingsV2.GetOffBytes(1, 1)[0], 0xBC);
    EXPECT_EQ(g_settingsV2.GetOnBytes(0, 0)[0], 0xC0) << "CTRL1 keeps its own channel";
    ui::testing::saveShotIfAsked(host.get(), "ctrl_page_with_footswitch");
}

TEST_F(SwitchInCtrlPage, PageNeverShownIsSkippedAndReadsTheChannelWhenShown) {
    Open();
    ui::testing::chooseComboEntry(ctrl, res::ctrl::IDC_CHANNEL, 4);
    EXPECT_FALSE(ring().HasWindow());
    ctrl.m_sheet.SetActivePage(1);
    ASSERT_TRUE(ring().HasWindow());
    EXPECT_EQ(Selection(ring(), IDC_CHANNEL), 4);
}

// The CTRL page's own exchange refreshes TIP; with TIP's tab showing that refresh mirrors it.
TEST_F(SwitchInCtrlPage, CtrlExchangeCopiesTipToRingOnlyWhileTipShows) {
    // 10 and 11 are a pair of opposite range commands, as the mirror test's cases pair them.
    g_settingsV2.SetFSOpMode(1, 0, 10);
    g_settingsV2.SetFSOpMode(1, 1, 1);
    Open();
    ctrl.m_sheet.SetActivePage(1);
    g_settingsV2.SetFSMirrored(1, 1);
    ui::testing::chooseComboEntry(ctrl, res::ctrl::IDC_CC, 20);
    EXPECT_EQ(g_settingsV2.GetFSOpMode(1, 1), 1) << "TIP is not on screen";

    ctrl.m_sheet.SetActivePage(0);
    // Showing TIP's tab may already have made a copy; setting RING back to 1 ensures the 11
    // checked below comes from the exchange.
    g_settingsV2.SetFSOpMode(1, 1, 1);
    ui::testing::chooseComboEntry(ctrl, res::ctrl::IDC_CC, 21);
    EXPECT_EQ(g_settingsV2.GetFSOpMode(1, 1), 11);
    EXPECT_EQ(Selection(tip(), IDC_COMMAND), 10);
}

} // namespace
