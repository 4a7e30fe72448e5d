/*
 * Tests a two-page ui::PropertySheet placed inside a host ui::Dialog. Each RecordingPage appends
 * "name:event" to one shared Log, so a test can compare the exact order of init, setactive and
 * killactive calls against a list. SheetFixture creates only the host window; each test calls
 * sheet.Create itself, which lets some tests act on the page list before any sheet window exists.
 * The expectations cover lazy page creation, keeping or refusing a page change through
 * OnKillActive, removing pages, losing the host window, tab texts and images, and when a page
 * comes on screen.
 */
#include "TestTemplates.h"

#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <QCheckBox>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Each override logs before it calls the base, so the log records the order in which the sheet
// calls the page, whatever the base then does.
class RecordingPage : public ui::PropertyPage {
public:
    RecordingPage(const ui::DialogTemplate& t, std::string name, Log& log)
        : ui::PropertyPage(t), m_name(std::move(name)), m_log(log) {}

    bool OnInitDialog() override {
        m_log.push_back(m_name + ":init");
        return ui::PropertyPage::OnInitDialog();
    }
    bool OnSetActive() override {
        m_log.push_back(m_name + ":setactive");
        return ui::PropertyPage::OnSetActive();
    }
    bool OnKillActive() override {
        m_log.push_back(m_name + ":killactive");
        // With refuseToLeave set, the base is skipped and false is returned. The tests expect this
        // to make SetActivePage fail and to leave the page active.
        return refuseToLeave ? false : ui::PropertyPage::OnKillActive();
    }
    // Control 100 is the page's check box, as LeavingAPageSavesItAndComingBackShowsTheMembers
    // reads it through QCheckBox.
    void DoDataExchange(ui::DataExchange& dx) override { dx.Check(100, flag); }
    void OnShownOnScreen() override { ++shown; }

    int flag = 0;
    int shown = 0; // times the window came on screen
    bool refuseToLeave = false;

private:
    std::string m_name;
    // The page holds a reference, so the Log must outlive the page. In SheetFixture, log is
    // declared first, so it is built before the pages and destroyed after them.
    Log& m_log;
};

const ui::DialogTemplate& hostTemplate() {
    static const ui::DialogTemplate t{.id = 850,
                                      .caption = "Host",
                                      .cx = 300,
                                      .cy = 220,
                                      .controls = {{.id = 5,
                                                    .kind = ui::ControlKind::StaticFrame,
                                                    .x = 10,
                                                    .y = 20,
                                                    .cx = 50,
                                                    .cy = 50,
                                                    .style = ui::Style::Hidden}}};
    return t;
}

// Members are destroyed in reverse order: the sheet goes before the pages it lists, and the pages
// go before the host and the log.
struct SheetFixture : ::testing::Test {
    Log log;
    ui::Dialog host{hostTemplate()};
    RecordingPage small{test_templates::smallPage(), "small", log};
    RecordingPage large{test_templates::largePage(), "large", log};
    ui::PropertySheet sheet;

    // Pages are added before any sheet window exists. Each test calls sheet.Create itself, so
    // WithoutAWindowTheSheetKeepsItsPageList can act before it.
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        sheet.AddPage(&small);
        sheet.AddPage(&large);
    }
};

TEST_F(SheetFixture, CreatesOnlyTheActivePageAndFitsTheLargest) {
    ASSERT_TRUE(sheet.Create(host));
    EXPECT_TRUE(sheet.HasWindow());
    EXPECT_EQ(sheet.widget()->parentWidget(), host.widget());
    EXPECT_TRUE(small.HasWindow());
    EXPECT_FALSE(large.HasWindow());
    EXPECT_EQ(log, (Log{"small:init", "small:setactive"}));
    // The large page is taken as 200x120 dialog units. The sheet must be at least that in pixels
    // plus 7 pixels on each side, 14 in all per axis.
    const QSize largeSize = ui::DialogUnits().toPixels(QSize(200, 120));
    EXPECT_GE(sheet.widget()->width(), largeSize.width() + 2 * 7);
    EXPECT_GE(sheet.widget()->height(), largeSize.height() + 2 * 7);
    EXPECT_EQ(sheet.GetTabText(0), "Small");
    EXPECT_EQ(sheet.GetTabText(1), "Large");
}

TEST_F(SheetFixture, ActivationCreatesOnDemandAndKeepsWindows) {
    sheet.Create(host);
    log.clear();
    ASSERT_TRUE(sheet.SetActivePage(1));
    // The large page had no window yet, so leaving small is followed by large's init and then its
    // setactive.
    EXPECT_EQ(log, (Log{"small:killactive", "large:init", "large:setactive"}));
    EXPECT_TRUE(small.HasWindow());
    EXPECT_FALSE(small.widget()->isVisible());
    log.clear();
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Small's window was kept but hidden, so coming back logs setactive with no second init.
    EXPECT_EQ(log, (Log{"large:killactive", "small:setactive"}));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
}

TEST_F(SheetFixture, AskingForTheActivePageAgainEntersItAnew) {
    sheet.Create(host);
    log.clear();
    ASSERT_TRUE(sheet.SetActivePage(0));
    // Asking for the active page again still runs killactive then setactive. The refusal at 744
    // therefore fails even though the index does not change.
    EXPECT_EQ(log, (Log{"small:killactive", "small:setactive"}));
    small.refuseToLeave = true;
    EXPECT_FALSE(sheet.SetActivePage(0));
}

TEST_F(SheetFixture, LeavingAPageSavesItAndComingBackShowsTheMembers) {
    sheet.Create(host);
    // The click checks box 100 on screen. The switch at 750 saves it into flag through
    // OnKillActive, and the switch back at 753 loads the cleared flag into the box.
    ui::testing::click(small, 100);
    sheet.SetActivePage(1);
    EXPECT_EQ(small.flag, 1) << "OnKillActive saved the check box";
    small.flag = 0;
    sheet.SetActivePage(0);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(small.GetDlgItem(100))->isChecked())
        << "OnSetActive loaded it again";
}

TEST_F(SheetFixture, APageThatRefusesToLeaveStaysActive) {
    sheet.Create(host);
    small.refuseToLeave = true;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(large.HasWindow());
    // The tab bar is put back on tab 0, so it does not show a page that never became active.
    EXPECT_EQ(qobject_cast<QTabBar*>(sheet.widget()->findChild<QTabBar*>())->currentIndex(), 0);
}

TEST_F(SheetFixture, TabClicksActivatePages) {
    sheet.Create(host);
    // Setting the tab bar's index directly is handled as a tab click would be.
    sheet.widget()->findChild<QTabBar*>()->setCurrentIndex(1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(large.HasWindow());
}

TEST_F(SheetFixture, RemovingTheActivePageActivatesANeighbourAndDestroysIt) {
    sheet.Create(host);
    sheet.SetActivePage(1);
    log.clear();
    // Removing the active page first leaves it (killactive), then enters its neighbour. The
    // removed page's window is destroyed, so reactivating it later logs a fresh init.
    ASSERT_TRUE(sheet.RemovePage(1));
    EXPECT_EQ(log, (Log{"large:killactive", "small:setactive"}));
    EXPECT_FALSE(large.HasWindow());
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.widget()->findChild<QTabBar*>()->count(), 1);

    log.clear();
    sheet.AddPage(&large);
    EXPECT_FALSE(large.HasWindow()) << "adding alone creates nothing";
    sheet.SetActivePage(1);
    EXPECT_EQ(log, (Log{"small:killactive", "large:init", "large:setactive"}));
}

TEST_F(SheetFixture, WithoutAWindowTheSheetKeepsItsPageList) {
    // Without a window, RemovePage and SetActivePage only edit the list and the active index and
    // call no page. Create then initialises only the chosen page, large.
    sheet.RemovePage(1);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    sheet.AddPage(&large);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(log.empty());
    sheet.Create(host);
    EXPECT_EQ(log, (Log{"large:init", "large:setactive"}));
}

TEST_F(SheetFixture, ThePagesGoWithTheHostWindowAndComeBackWithIt) {
    sheet.Create(host);
    // Destroying the host takes the sheet's and the pages' windows with it but keeps the page
    // list. Creating again starts over at small.
    host.DestroyWindow();
    EXPECT_FALSE(sheet.HasWindow());
    EXPECT_FALSE(small.HasWindow());
    EXPECT_EQ(sheet.GetPageCount(), 2);
    log.clear();
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(sheet.Create(host));
    EXPECT_EQ(log, (Log{"small:init", "small:setactive"}));
}

TEST_F(SheetFixture, TabTextsAndImages) {
    // The strip is 64x16 and each image is 32 wide, so only images 0 and 1 exist. Asking for image
    // 5 leaves its tab without an icon.
    sheet.SetTabImageList(
        [](qreal ratio, const QColor&) {
            QPixmap strip((QSizeF(64, 16) * ratio).toSize());
            strip.fill(QColor(255, 0, 255));
            strip.setDevicePixelRatio(ratio);
            return strip;
        },
        32, QColor(255, 0, 255));
    sheet.Create(host);
    sheet.SetTabText(0, "First");
    sheet.SetTabImage(0, 1);
    sheet.SetTabImage(1, 5);
    auto* tabs = sheet.widget()->findChild<QTabBar*>();
    EXPECT_EQ(tabs->tabText(0), "First");
    EXPECT_EQ(sheet.GetTabImage(0), 1);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_TRUE(tabs->tabIcon(1).isNull()) << "an image the list lacks shows none";
    EXPECT_EQ(tabs->iconSize(), QSize(32, 16));
}

TEST_F(SheetFixture, MovesAndHides) {
    sheet.Create(host);
    sheet.MoveTo(QPoint(3, 4));
    EXPECT_EQ(sheet.widget()->pos(), QPoint(3, 4));
    host.ShowWindow(true);
    EXPECT_TRUE(sheet.IsWindowVisible());
    sheet.ShowWindow(false);
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_FALSE(small.IsItemVisible(100)) << "a control of a hidden sheet is not visible";
}

// A page activated while its sheet's host is hidden comes on screen only with the host; from then
// on the sheet shows each page it activates, and a page comes on screen again with its sheet.
TEST_F(SheetFixture, APageHearsEachTimeItComesOnScreen) {
    // The host is still hidden here, so small is created but not yet shown. Showing the host
    // brings it on screen for the first time.
    sheet.Create(host);
    EXPECT_EQ(small.shown, 0);
    host.ShowWindow(true);
    EXPECT_EQ(small.shown, 1);

    sheet.SetActivePage(1);
    EXPECT_EQ(large.shown, 1);
    // Hiding and showing the sheet counts once more for the active page, large, but not for small,
    // which the sheet hid when it switched.
    sheet.ShowWindow(false);
    sheet.ShowWindow(true);
    EXPECT_EQ(large.shown, 2);
    EXPECT_EQ(small.shown, 1) << "a page the sheet has hidden stays off screen";
}

TEST_F(SheetFixture, ADestroyedPageLeavesTheSheet) {
    sheet.Create(host);
    {
        // The temporary page is active when it is destroyed at the end of the block. The sheet
        // drops it from its list and its tab bar, leaving 2.
        RecordingPage temporary{test_templates::smallPage(), "temporary", log};
        sheet.AddPage(&temporary);
        sheet.SetActivePage(2);
    }
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.widget()->findChild<QTabBar*>()->count(), 2);
}

} // namespace
