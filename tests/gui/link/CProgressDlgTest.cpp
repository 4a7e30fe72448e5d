/*
 * Exercises the progress dialog's behaviour through its public calls. It disables its owner for as
 * long as it exists, unless the owner was already disabled. It derives a percent text from range
 * and position, and runs pending events on each step and each status change. It turns Escape and a
 * close request into a cancel flag that is read once. It hides bar and percent together. Pending
 * zero-delay timers are tied to a local QObject so they die with their test.
 */
#include "link/CProgressDlg.h"
#include "tests/gui/support/UiTesting.h"
#include "res/ProgressDlgTemplate.h"

#include <QDir>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString PercentText(CProgressDlg& dlg) {
    return dlg.GetItemText(res::progress::IDC_PERCENT);
}

// Both DestroyWindow and the destructor alone must re-enable the owner the dialog disabled.
TEST(CProgressDlg, DisablesItsOwnerWhileItExists) {
    QWidget owner;
    owner.show();
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
        EXPECT_FALSE(owner.isEnabled());
        EXPECT_TRUE(dlg.m_bParentDisabled);
        EXPECT_TRUE(dlg.widget()->isEnabled());
        EXPECT_FALSE(dlg.IsWindowVisible());
        dlg.DestroyWindow();
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_FALSE(dlg.HasWindow());
    }
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
        EXPECT_FALSE(owner.isEnabled());
    } // the destructor enables it too
    EXPECT_TRUE(owner.isEnabled());
}

// m_bParentDisabled stays false, so the dialog does not later enable an owner someone else
// disabled.
TEST(CProgressDlg, LeavesAnOwnerThatWasDisabledAlone) {
    QWidget owner;
    owner.setEnabled(false);
    {
        CProgressDlg dlg;
        ASSERT_TRUE(dlg.Create(&owner));
        EXPECT_FALSE(dlg.m_bParentDisabled);
    }
    EXPECT_FALSE(owner.isEnabled());
}

TEST(CProgressDlg, WithoutOwnerDisablesNothing) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    EXPECT_FALSE(dlg.m_bParentDisabled);
    EXPECT_TRUE(dlg.HasWindow());
}

// The template placeholder "Static" stays in both labels until a position or status is set.
TEST(CProgressDlg, StartsWithTemplateTextsAndPleaseWaitCaption) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "Please wait");
    EXPECT_EQ(PercentText(dlg), "Static");
    EXPECT_EQ(dlg.GetItemText(res::progress::IDC_STATUS), "Static");
}

// With step 1 over 0..242, 121 steps give 121 * 100 / 242 = 50% and 242 steps give 100%. The extra
// steps both return 242 while the bar itself sits at 0 and the text keeps 100%.
TEST(CProgressDlg, PercentRunsThroughAnImageTransfer) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetStep(1);
    dlg.SetRange(0, 242);
    for (int i = 0; i < 121; ++i)
        dlg.StepIt();
    EXPECT_EQ(PercentText(dlg), "50%");
    for (int i = 121; i < 242; ++i)
        dlg.StepIt();
    EXPECT_EQ(PercentText(dlg), "100%");
    // The write's extra step: once more from the end, then never again.
    EXPECT_EQ(dlg.StepIt(), 242);
    EXPECT_EQ(PercentText(dlg), "100%");
    EXPECT_EQ(dlg.m_Progress.GetPos(), 0);
    EXPECT_EQ(dlg.StepIt(), 242);
    EXPECT_EQ(dlg.m_Progress.GetPos(), 0);
}

// 10 of 0..10 shows exactly 100%, while 11 gives 110, shown as 10%. The detour through 0..1000 and
// position 0 makes the next SetPos(11) a real change, since an unchanged position does nothing.
TEST(CProgressDlg, PercentPastTheEndWrapsExceptExactlyHundred) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetRange(0, 10);
    dlg.SetPos(10);
    EXPECT_EQ(PercentText(dlg), "100%");
    dlg.SetRange(0, 1000);
    dlg.SetPos(0);
    dlg.SetRange(0, 10);
    dlg.SetPos(11);
    EXPECT_EQ(PercentText(dlg), "10%");
}

// A range of 5..5 has zero width, so the percent is 0% whatever the position, rather than a
// division by zero.
TEST(CProgressDlg, EmptyRangeShowsZeroPercent) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetStep(1);
    dlg.SetRange(5, 5);
    dlg.SetPos(7);
    EXPECT_EQ(PercentText(dlg), "0%");
}

// Setting the same position returns 0, keeps the label as it was and runs no pending events.
TEST(CProgressDlg, UnchangedPositionDoesNothing) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetRange(0, 100);
    dlg.SetPos(40);
    dlg.SetItemText(res::progress::IDC_PERCENT, "marker");
    bool ran = false;
    // The call is left pending; it must end with this test, not run in the next one's events.
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { ran = true; });
    EXPECT_EQ(dlg.SetPos(40), 0);
    EXPECT_EQ(PercentText(dlg), "marker");
    EXPECT_FALSE(ran);
}

// StepIt and SetStatus each run the zero-delay timer queued just before them.
TEST(CProgressDlg, EveryStepHandlesPendingEvents) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.SetRange(0, 10);
    int ran = 0;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { ++ran; });
    dlg.StepIt();
    EXPECT_EQ(ran, 1);
    QTimer::singleShot(0, &scope, [&] { ++ran; });
    dlg.SetStatus("Reading from ZERB-20 Memory...");
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(dlg.GetItemText(res::progress::IDC_STATUS), "Reading from ZERB-20 Memory...");
}

// Once the window is gone, PumpMessages no longer runs pending events.
TEST(CProgressDlg, PumpingAfterTheWindowIsGoneDoesNothing) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.DestroyWindow();
    bool ran = false;
    QObject scope;
    QTimer::singleShot(0, &scope, [&] { ran = true; });
    dlg.PumpMessages();
    EXPECT_FALSE(ran);
}

// Return neither closes the dialog nor cancels. Escape sets the flag without hiding the window,
// and reading the flag clears it. Closing the widget keeps the window and sets the flag again.
TEST(CProgressDlg, EscapeAndCloseSetTheCancelFlagEnterDoesNothing) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.CheckCancelButton());
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.CheckCancelButton());
    EXPECT_FALSE(dlg.CheckCancelButton());
    dlg.widget()->close();
    EXPECT_TRUE(dlg.HasWindow());
    EXPECT_TRUE(dlg.CheckCancelButton());
}

// Only the bar and percent label disappear; the status line stays visible.
TEST(CProgressDlg, ShowProgressHidesBarAndPercentTogether) {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    dlg.ShowProgress(false);
    EXPECT_FALSE(dlg.IsItemVisible(res::progress::IDC_BAR));
    EXPECT_FALSE(dlg.IsItemVisible(res::progress::IDC_PERCENT));
    EXPECT_TRUE(dlg.IsItemVisible(res::progress::IDC_STATUS));
    dlg.ShowProgress(true);
    EXPECT_TRUE(dlg.IsItemVisible(res::progress::IDC_BAR));
}

// Pictures for a person to look at: ZERB_SHOT_DIR=/tmp/shots.
TEST(CProgressDlg, Screenshot) {
    // Without ZERB_SHOT_DIR the test is skipped, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("ZERB_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "ZERB_SHOT_DIR not set";
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    dlg.SetStep(1);
    dlg.SetStatus("Reading from ZERB-20 Memory...");
    dlg.SetRange(0, 254);
    for (int i = 0; i < 100; ++i)
        dlg.StepIt();
    QDir().mkpath(dir);
    EXPECT_TRUE(ui::testing::saveScreenshot(dlg.widget(), dir + "/progress.png"));
}

} // namespace
