/*
 * Tests ui::Dialog windows built from the shared templates: which Qt widget each control kind
 * becomes and where, how data exchange moves values between members and controls, which changes
 * send notifications, and how timers, modal runs and handles behave across a window's creation and
 * destruction. EveryKindDialog counts every handler call and binds its fields to controls through
 * DoDataExchange. Each Create builds fresh controls and runs OnInitDialog again. User actions are
 * simulated with the ui::testing helpers, and message boxes and modal runs are scripted so no test
 * waits on a person.
 */
#include "TestTemplates.h"

#include "platform/ui/PictureControl.h"
#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Wraps the every-kind template; each handler only counts its calls, so a test can see exactly
// which user actions reached it.
class EveryKindDialog : public ui::Dialog {
public:
    // Handlers are registered in the constructor, before any window exists, and the tests show
    // they still fire after a Create.
    EveryKindDialog() : ui::Dialog(test_templates::everyKind()) {
        OnClicked(10, [this] { ++pushes; });
        OnClicked(11, [this] { ++checkClicks; });
        OnSelEndOk(30, [this] { ++comboConfirms; });
        OnSelChange(31, [this] { ++listChanges; });
    }

    // The combo and list get their entries only here, so UpdateData(false) has to come after
    // filling them or the index fields would have no entry to select; ResetContent keeps the count
    // at three when a window is created again.
    bool OnInitDialog() override {
        ++inits;
        ui::Dialog::OnInitDialog();
        m_combo.ResetContent();
        for (const char* text : {"zero", "one", "two"})
            m_combo.AddString(text);
        m_list.ResetContent();
        m_list.AddString("alpha\tfirst");
        m_list.AddString("beta\tsecond");
        UpdateData(false);
        return true;
    }

    // Control attaches a handle to a control before the CBIndex calls on the same ids; CBIndex
    // serves the list box as well as the combo, and Radio gives the checked button's place in the
    // group that starts at 20.
    void DoDataExchange(ui::DataExchange& dx) override {
        dx.Control(30, m_combo);
        dx.Control(31, m_list);
        dx.Check(11, check);
        dx.Radio(20, radio);
        dx.CBIndex(30, comboIndex);
        dx.CBIndex(31, listIndex);
        dx.Text(40, text);
        dx.Text(41, multiLine);
    }

    void OnTimer(int timerId) override { timerTicks.push_back(timerId); }

    int inits = 0, pushes = 0, checkClicks = 0, comboConfirms = 0, listChanges = 0;
    // Minus one stands for no selection; check is 0 or 1.
    int check = 0, radio = -1, comboIndex = -1, listIndex = -1;
    QString text, multiLine;
    std::vector<int> timerTicks;
    ui::ComboBox m_combo;
    ui::ListBox m_list;
};

TEST(Window, BuildsEveryControlKindAtItsPlace) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const ui::DialogUnits units;
    // 300 by 200 dialog units converted by DialogUnits, the same conversion the window applies.
    EXPECT_EQ(dialog.widget()->size(), units.toPixels(QSize(300, 200)));
    EXPECT_EQ(dialog.GetWindowText(), "Every kind");
    EXPECT_TRUE(qobject_cast<QPushButton*>(dialog.GetDlgItem(10)));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(11)));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(20)));
    EXPECT_TRUE(qobject_cast<QComboBox*>(dialog.GetDlgItem(30)));
    EXPECT_TRUE(qobject_cast<QListWidget*>(dialog.GetDlgItem(31)));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(dialog.GetDlgItem(40)));
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(41)));
    EXPECT_TRUE(qobject_cast<QLabel*>(dialog.GetDlgItem(50)));
    EXPECT_TRUE(qobject_cast<QGroupBox*>(dialog.GetDlgItem(51)));
    EXPECT_TRUE(qobject_cast<QProgressBar*>(dialog.GetDlgItem(60)));
    EXPECT_EQ(dialog.GetDlgItem(10)->geometry(), units.toPixels(QRect(5, 5, 50, 14)));
    EXPECT_EQ(dialog.GetDlgItem(60)->geometry(), units.toPixels(QRect(5, 160, 150, 10)));
    // A drop-down list keeps its own closed height; the template's height is the dropped list's.
    EXPECT_LT(dialog.GetDlgItem(30)->height(), units.toPixelsY(100));
    // An icon is kept square, its side the smaller of its width and height in pixels.
    EXPECT_EQ(dialog.GetDlgItem(54)->size(), QSize(std::min(units.toPixelsX(20), units.toPixelsY(20)),
                                                   std::min(units.toPixelsX(20), units.toPixelsY(20))));
    EXPECT_FALSE(qobject_cast<ui::PictureControl*>(dialog.GetDlgItem(53))->shownPixmap().isNull());
    EXPECT_TRUE(dialog.GetDlgItem(52)->isHidden());
    EXPECT_FALSE(dialog.IsItemEnabled(70));
    EXPECT_EQ(dialog.GetItemText(50), "Line one\r\nLine two");
    // Item text keeps the template's CR LF, while the label widget shows plain LF.
    EXPECT_EQ(qobject_cast<QLabel*>(dialog.GetDlgItem(50))->text(), "Line one\nLine two");
    EXPECT_EQ(dialog.GetItemText(12), "A check box whose text wraps");
    // An id the template lacks gives nullptr rather than failing.
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
}

TEST(Window, ClippedTextsAreFound) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // The window is shown before checking for clipped text; every clippedTexts line starts with
    // the control id and a colon.
    dialog.ShowWindow(true);
    EXPECT_EQ(ui::testing::clippedTexts(dialog.widget()), std::vector<QString>{});
    dialog.SetItemText(10, "A push button text far too long for its place");
    dialog.SetItemText(50, "Line one\r\nLine two\r\nLine three\r\nLine four");
    dialog.SetItemText(11, "A check box text far too long for its place");
    const auto clipped = ui::testing::clippedTexts(dialog.widget());
    // Only the three controls given long texts are clipped, so no other control is reported.
    ASSERT_EQ(clipped.size(), 3u);
    EXPECT_TRUE(std::all_of(clipped.begin(), clipped.end(), [](const QString& line) {
        return line.startsWith("10:") || line.startsWith("11:") || line.startsWith("50:");
    }));
}

TEST(Window, EachCreationBuildsNewControlsAndRunsOnInitDialog) {
    EveryKindDialog dialog;
    EXPECT_FALSE(dialog.HasWindow());
    // With no window there are no controls to read, so data exchange fails.
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.inits, 1);
    dialog.SetItemText(50, "changed");
    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.HasWindow());
    // Destroying the window drops its controls, and member handles such as m_combo stop being
    // valid.
    EXPECT_EQ(dialog.GetDlgItem(10), nullptr);
    EXPECT_FALSE(dialog.m_combo.IsValid());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.inits, 2);
    // The new window is built from the template again, so the text set before the window was
    // destroyed is gone.
    EXPECT_EQ(dialog.GetItemText(50), "Line one\r\nLine two");
    EXPECT_EQ(dialog.m_combo.GetCount(), 3);
}

TEST(Window, DataExchangeMovesValuesBothWays) {
    EveryKindDialog dialog;
    dialog.check = 1;
    // Radio index 1 is the second button of the group, id 21.
    dialog.radio = 1;
    dialog.comboIndex = 2;
    dialog.listIndex = 0;
    dialog.text = "status";
    dialog.multiLine = "a\r\nb";
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(dialog.GetDlgItem(11))->isChecked());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(21))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(20))->isChecked());
    EXPECT_EQ(dialog.m_combo.GetCurSel(), 2);
    EXPECT_EQ(dialog.m_list.GetCurSel(), 0);
    EXPECT_EQ(dialog.GetItemText(40), "status");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(dialog.GetDlgItem(41))->toPlainText(), "a\nb");

    // The click turns check from 1 to 0, and the click on 20 moves the group's selection from
    // index 1 to 0.
    ui::testing::click(dialog, 11);
    ui::testing::click(dialog, 20);
    ui::testing::chooseComboEntry(dialog, 30, 1);
    ui::testing::chooseListEntry(dialog, 31, 1);
    ui::testing::typeText(dialog, 41, "x\ny");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.check, 0);
    EXPECT_EQ(dialog.radio, 0);
    EXPECT_FALSE(qobject_cast<QRadioButton*>(dialog.GetDlgItem(21))->isChecked())
        << "radio group stays exclusive";
    EXPECT_EQ(dialog.comboIndex, 1);
    EXPECT_EQ(dialog.listIndex, 1);
    // Text typed with LF comes back with CR LF line ends.
    EXPECT_EQ(dialog.multiLine, "x\r\ny");
}

// A file path is bytes; one that is not UTF-8 shows with replacement characters.
class BytesDialog : public ui::Dialog {
public:
    BytesDialog() : ui::Dialog(test_templates::everyKind()) {}
    void DoDataExchange(ui::DataExchange& dx) override {
        dx.Control(31, m_list);
        dx.Text(41, path);
    }
    // Holds a byte that is not valid UTF-8, so the control can only show it as a replacement
    // character.
    std::string path = "/tmp/caf\xe9.hex";
    ui::ListBox m_list;
};

TEST(Window, BytesThatAreNotUtf8SurviveTheirControlsUntilTheUserChangesThem) {
    BytesDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetItemText(41), QStringLiteral("/tmp/caf\uFFFD.hex"));
    ASSERT_TRUE(dialog.UpdateData(true));
    // Reading back without an edit returns the original bytes, not the replacement character.
    EXPECT_EQ(dialog.path, "/tmp/caf\xe9.hex");
    ui::testing::typeText(dialog, 41, QStringLiteral("/tmp/caf\u00e9.hex"));
    ASSERT_TRUE(dialog.UpdateData(true));
    // Once the user types, the new text comes back UTF-8 encoded.
    EXPECT_EQ(dialog.path, "/tmp/caf\xc3\xa9.hex");

    // The second argument gives the bytes kept behind the shown text; an entry added without bytes
    // returns its text as UTF-8, and an index past the end gives an empty string.
    dialog.m_list.AddString(QStringLiteral("caf\uFFFD"), "caf\xe9");
    dialog.m_list.AddString(QStringLiteral("caf\u00e9"));
    EXPECT_EQ(dialog.m_list.GetText(0), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(dialog.m_list.GetBytes(0), "caf\xe9");
    EXPECT_EQ(dialog.m_list.GetBytes(1), "caf\xc3\xa9");
    EXPECT_EQ(dialog.m_list.GetBytes(2), "");
}

TEST(Window, IndexesWithoutEntriesLeaveNoSelection) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // The combo has entries 0 to 2 and the radio group two buttons, so -1, 3 and 99 each select
    // nothing; reading back gives -1 and overwrites the 7.
    for (int index : {-1, 3, 99}) {
        dialog.comboIndex = index;
        dialog.radio = index;
        dialog.listIndex = index;
        dialog.UpdateData(false);
        dialog.comboIndex = dialog.radio = dialog.listIndex = 7;
        dialog.UpdateData(true);
        EXPECT_EQ(dialog.comboIndex, -1) << index;
        EXPECT_EQ(dialog.radio, -1) << index;
        EXPECT_EQ(dialog.listIndex, -1) << index;
    }
}

TEST(Window, UserActionsNotifyAndProgramChangesDoNot) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Changes made by the program, directly or through UpdateData(false), call no handler.
    dialog.m_combo.SetCurSel(1);
    dialog.m_list.SetCurSel(1);
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.comboConfirms, 0);
    EXPECT_EQ(dialog.listChanges, 0);

    ui::testing::click(dialog, 10);
    ui::testing::click(dialog, 11);
    ui::testing::chooseComboEntry(dialog, 30, 2);
    ui::testing::chooseListEntry(dialog, 31, 0);
    EXPECT_EQ(dialog.pushes, 1);
    EXPECT_EQ(dialog.checkClicks, 1);
    EXPECT_EQ(dialog.comboConfirms, 1);
    EXPECT_EQ(dialog.listChanges, 1);
    // SendCommand returns true only where a handler exists; 70 has none in EveryKindDialog.
    EXPECT_TRUE(dialog.SendCommand(10, ui::Notify::Clicked));
    EXPECT_EQ(dialog.pushes, 2);
    EXPECT_FALSE(dialog.SendCommand(70, ui::Notify::Clicked));
}

TEST(Window, AHandlerExceptionBecomesAMessageBox) {
    // The script has no answers, so the error box is recorded without waiting on anyone.
    ui::testing::ScriptedMessageBoxes boxes;
    EveryKindDialog dialog;
    dialog.OnClicked(70, [] { throw std::runtime_error("device gone"); });
    ASSERT_TRUE(dialog.Create());
    // Button 70 is disabled in the template and has to be enabled before the click can reach its
    // handler.
    dialog.EnableItem(70, true);
    ui::testing::click(dialog, 70);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "device gone");
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Error);
}

TEST(Window, TimersTickUntilKilledAndEndWithTheWindow) {
    EveryKindDialog dialog;
    // SetTimer returns 0 when there is no window and the timer id when it starts one.
    EXPECT_EQ(dialog.SetTimer(1, 1), 0) << "no window, no timer";
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.SetTimer(1, 1), 1);
    // Waits at most two seconds for two ticks of the one-millisecond timer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.timerTicks.size() >= 2; }, 2000));
    EXPECT_TRUE(dialog.KillTimer(1));
    // A second kill of the same id reports that no timer was running.
    EXPECT_FALSE(dialog.KillTimer(1));
    // A stopped timer has no tick on its way: none may come over twenty of its periods.
    const auto ticks = dialog.timerTicks.size();
    QTest::qWait(20);
    EXPECT_EQ(dialog.timerTicks.size(), ticks);

    dialog.SetTimer(2, 1);
    EXPECT_TRUE(dialog.HasTimer(2));
    dialog.DestroyWindow();
    ASSERT_TRUE(dialog.Create());
    // Timers end with their window; a new window starts with none.
    EXPECT_FALSE(dialog.HasTimer(2));
}

TEST(Window, ModalRunEndsWithTheButtonsCode) {
    {
        // The script runs on the dialog once it is open; the click on 11 sets check to 1 before OK
        // ends the run.
        ui::testing::ModalScript script{[](ui::Dialog& d) {
            ui::testing::click(d, 11);
            ui::testing::click(d, ui::IDOK);
        }};
        EveryKindDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ui::IDOK);
        EXPECT_EQ(dialog.check, 1) << "OK saves the controls";
        EXPECT_FALSE(dialog.HasWindow());
        EXPECT_EQ(script.opened(), 1);
    }
    {
        ui::testing::ModalScript script{[](ui::Dialog& d) {
            ui::testing::click(d, 11);
            ui::testing::click(d, ui::IDCANCEL);
        }};
        EveryKindDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
        // Cancel ends the run without reading the controls, so the click on 11 is lost.
        EXPECT_EQ(dialog.check, 0) << "Cancel saves nothing";
    }
    {
        ui::testing::ModalScript script{[](ui::Dialog& d) { QTest::keyClick(d.widget(), Qt::Key_Escape); }};
        EveryKindDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    }
    {
        // With no steps, the run still opens the dialog once and ends with IDCANCEL.
        ui::testing::ModalScript unscripted;
        EveryKindDialog dialog;
        EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(unscripted.opened(), 1);
    }
}

class EndsAtOnce : public ui::Dialog {
public:
    EndsAtOnce() : ui::Dialog(test_templates::everyKind()) {}
    bool OnInitDialog() override {
        // Ending during OnInitDialog makes DoModal return this code without waiting in a loop.
        EndDialog(42);
        return true;
    }
};

TEST(Window, EndDialogDuringInitialisationSkipsTheModalLoop) {
    EndsAtOnce dialog;
    EXPECT_EQ(dialog.DoModal(), 42);
}

TEST(Controls, ProgressStepsAndStartsOverPastTheEnd) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ui::ProgressCtrl bar;
    bar.Attach(dialog.GetDlgItem(60));
    bar.SetRange(0, 3);
    bar.SetStep(1);
    // StepIt returns the position before the step; stepping from 3 to 4 passes the upper end, so
    // the position starts over at the lower end, 0.
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 1);
    EXPECT_EQ(bar.StepIt(), 2);
    EXPECT_EQ(bar.GetPos(), 3);
    EXPECT_EQ(bar.StepIt(), 3);
    EXPECT_EQ(bar.GetPos(), 0);
    // SetPos also returns the previous position.
    EXPECT_EQ(bar.SetPos(2), 0);
    EXPECT_EQ(bar.GetPos(), 2);
}

TEST(Controls, AnEmptyProgressRangeStandsStill) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ui::ProgressCtrl bar;
    bar.Attach(dialog.GetDlgItem(60));
    bar.SetRange(0, 0);
    int lower = -1, upper = -1;
    bar.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 0);
    auto* widget = qobject_cast<QProgressBar*>(dialog.GetDlgItem(60));
    // A Qt progress bar with equal minimum and maximum shows a busy indicator, so the widget keeps
    // a wider range while GetRange still reports 0 to 0.
    EXPECT_LT(widget->minimum(), widget->maximum()) << "no busy indicator";
    // The position stays at 0 in an empty range.
    EXPECT_EQ(bar.SetPos(5), 0);
    EXPECT_EQ(bar.GetPos(), 0);
}

TEST(Controls, ButtonFaceColourSetsAndReturnsToTheTheme) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ui::Button button;
    button.Attach(dialog.GetDlgItem(10));
    const QColor theme = dialog.GetDlgItem(10)->palette().color(QPalette::Button);
    button.SetFaceColor(QColor(255, 0, 0));
    EXPECT_EQ(button.GetFaceColor(), QColor(255, 0, 0));
    EXPECT_EQ(dialog.GetDlgItem(10)->palette().color(QPalette::Button), QColor(255, 0, 0));
    // An invalid colour clears the face colour and brings back the theme's button colour.
    button.SetFaceColor(QColor());
    EXPECT_FALSE(button.GetFaceColor().isValid());
    EXPECT_EQ(dialog.GetDlgItem(10)->palette().color(QPalette::Button), theme);
}

TEST(Controls, HandlesOfADestroyedWindowDoNothing) {
    EveryKindDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.DestroyWindow();
    // Handles left from a destroyed window give -1 or 0 and change nothing.
    EXPECT_EQ(dialog.m_combo.AddString("x"), -1);
    EXPECT_EQ(dialog.m_combo.GetCount(), 0);
    EXPECT_EQ(dialog.m_list.GetCurSel(), -1);
    // Tab stops on a handle with no window are a call the test only expects to return.
    dialog.m_list.SetTabStops(120);
}

} // namespace
