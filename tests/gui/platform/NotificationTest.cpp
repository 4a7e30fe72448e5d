// A control's notification reaches its handler once the control shows the user's change, so
// that the handler reads what the user now sees: for every kind of control that notifies, moved
// by the mouse, the keys or the wheel as a user moves it.

#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// These ids tie the template, the handlers, Note and Shown together. kListRows is the number of
// rows OnInitDialog adds, so End in ListEndAndHomeKeys reads kListRows - 1, which is 11.
constexpr int kCheck = 11;
constexpr int kRadioFirst = 20;
constexpr int kRadioSecond = 21;
constexpr int kCombo = 30;
constexpr int kList = 31;
constexpr int kLine = 40;
constexpr int kMultiLine = 41;
constexpr int kListRows = 12;

const ui::DialogTemplate& NotifyingTemplate() {
    using K = ui::ControlKind;
    namespace S = ui::Style;
    // The template is built once as a function-local static and handed by reference to ui::Dialog.
    // Group marks the first radio as the start of the radio group. WantReturn lets Return reach
    // the multi-line edit, as MultiLineEditTyped expects "x\r\n".
    static const ui::DialogTemplate t{
        .id = 902,
        .caption = "Notifying controls",
        .cx = 300,
        .cy = 160,
        .controls = {
            {.id = kCheck, .kind = K::CheckBox, .text = "Check", .x = 5, .y = 5, .cx = 60, .cy = 10},
            {.id = kRadioFirst,
             .kind = K::RadioButton,
             .text = "First",
             .x = 5,
             .y = 20,
             .cx = 50,
             .cy = 10,
             .style = S::Group},
            {.id = kRadioSecond,
             .kind = K::RadioButton,
             .text = "Second",
             .x = 60,
             .y = 20,
             .cx = 50,
             .cy = 10},
            {.id = kCombo, .kind = K::ComboList, .x = 5, .y = 35, .cx = 80, .cy = 100},
            {.id = kList,
             .kind = K::ListBox,
             .x = 120,
             .y = 5,
             .cx = 170,
             .cy = 60,
             .style = S::Border | S::Notify | S::UseTabStops},
            {.id = kLine, .kind = K::Edit, .x = 5, .y = 80, .cx = 100, .cy = 14},
            {.id = kMultiLine,
             .kind = K::Edit,
             .x = 120,
             .y = 80,
             .cx = 170,
             .cy = 40,
             .style = S::MultiLine | S::WantReturn},
        }};
    return t;
}

// One handler call: the control's id and the text the handler read after saving the controls.
struct Reading {
    int id;
    QString value;
};

// Every handler saves the controls, as the program's handlers do, and notes what it read.
class NotifyingDialog : public ui::Dialog {
public:
    // Every notifying control gets a handler, and every handler calls Note. Both radios and the
    // check box use clicks, the drop-down uses SelEndOk, the list uses SelChange and the two edits
    // use EditChange.
    NotifyingDialog() : ui::Dialog(NotifyingTemplate()) {
        for (int id : {kCheck, kRadioFirst, kRadioSecond})
            OnClicked(id, [this, id] { Note(id); });
        OnSelEndOk(kCombo, [this] { Note(kCombo); });
        OnSelChange(kList, [this] { Note(kList); });
        for (int id : {kLine, kMultiLine})
            MapCommand(id, ui::Notify::EditChange, [this, id] { Note(id); });
    }

    bool OnInitDialog() override {
        // The wrappers are attached before they are filled. The combo gets five entries, indices 0
        // to 4, and the list gets kListRows rows that each hold a tab.
        m_combo.Attach(GetDlgItem(kCombo));
        m_list.Attach(GetDlgItem(kList));
        for (const char* text : {"zero", "one", "two", "three", "four"})
            m_combo.AddString(text);
        for (int row = 0; row < kListRows; ++row)
            m_list.AddString(QStringLiteral("entry %1\tnote").arg(row));
        // The entries exist before the base's OnInitDialog runs.
        ui::Dialog::OnInitDialog();
        return true;
    }

    // The list's selection is exchanged with CBIndex, the same call as the drop-down's. The radio
    // value is the index within the group that starts at kRadioFirst.
    void DoDataExchange(ui::DataExchange& dx) override {
        dx.Check(kCheck, check);
        dx.Radio(kRadioFirst, radio);
        dx.CBIndex(kCombo, comboIndex);
        dx.CBIndex(kList, listIndex);
        dx.Text(kLine, line);
        dx.Text(kMultiLine, multiLine);
    }

    // What the control shows now, read from the widget itself.
    QString Shown(int id) const {
        switch (id) {
        case kCheck:
            return QString::number(qobject_cast<QCheckBox*>(GetDlgItem(kCheck))->isChecked() ? 1 : 0);
        case kRadioFirst:
        case kRadioSecond:
            // The radio value is 0 when First is checked, 1 when Second is checked and -1 when
            // neither is, matching the group index the exchange gives.
            return QString::number(qobject_cast<QRadioButton*>(GetDlgItem(kRadioFirst))->isChecked()    ? 0
                                   : qobject_cast<QRadioButton*>(GetDlgItem(kRadioSecond))->isChecked() ? 1
                                                                                                        : -1);
        case kCombo:
            return QString::number(qobject_cast<QComboBox*>(GetDlgItem(kCombo))->currentIndex());
        case kList: {
            // This is the row of the first selected item, or -1 when nothing is selected.
            const auto highlighted = qobject_cast<QListWidget*>(GetDlgItem(kList))->selectedItems();
            return QString::number(
                highlighted.isEmpty()
                    ? -1
                    : qobject_cast<QListWidget*>(GetDlgItem(kList))->row(highlighted.front()));
        }
        case kLine:
            return qobject_cast<QLineEdit*>(GetDlgItem(kLine))->text();
        case kMultiLine:
            // QPlainTextEdit separates lines with "\n". It is turned into "\r\n" so the text
            // matches the exchanged text the handler reads, such as "x\r\ny".
            return qobject_cast<QPlainTextEdit*>(GetDlgItem(kMultiLine))->toPlainText().replace("\n", "\r\n");
        }
        // An id that is not one of the six yields an empty string.
        return {};
    }

    // These members are public so the test can set them before UpdateData(false) and read them
    // afterwards.
    int check = 0, radio = 0, comboIndex = 0, listIndex = 0;
    QString line, multiLine;
    // Readings are appended in the order the handlers were called.
    std::vector<Reading> readings;

private:
    void Note(int id) {
        // All controls are saved into the members first, so the value picked below is what the
        // exchange reads at this moment. Both radios read radio, so a click on Second records "1".
        UpdateData(true);
        QString value;
        switch (id) {
        case kCheck:
            value = QString::number(check);
            break;
        case kRadioFirst:
        case kRadioSecond:
            value = QString::number(radio);
            break;
        case kCombo:
            // The drop-down and the list are read through their wrappers' GetCurSel, not through
            // the exchanged members.
            value = QString::number(m_combo.GetCurSel());
            break;
        case kList:
            value = QString::number(m_list.GetCurSel());
            break;
        case kLine:
            value = line;
            break;
        case kMultiLine:
            value = multiLine;
            break;
        }
        readings.push_back({id, value});
    }

    // Both wrappers are usable only after OnInitDialog has attached them.
    ui::ComboBox m_combo;
    ui::ListBox m_list;
};

QListWidget* List(NotifyingDialog& dialog) {
    return qobject_cast<QListWidget*>(dialog.GetDlgItem(kList));
}

// The centre of a row's rectangle, in viewport coordinates, which is where mouse events for the
// list are sent.
QPoint RowCentre(NotifyingDialog& dialog, int row) {
    return List(dialog)->visualItemRect(List(dialog)->item(row)).center();
}

void ClickRow(NotifyingDialog& dialog, int row) {
    QTest::mouseClick(List(dialog)->viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(dialog, row));
}

// Press on one row, move over the next ones with the button held, release on the last.
void DragRows(NotifyingDialog& dialog, int from, int to) {
    QWidget* viewport = List(dialog)->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(dialog, from));
    // Each move carries no button as its cause but LeftButton in the held buttons, so the view
    // treats it as a drag. For rows 1 to 3: press on 1, moves over 2 and 3, release on 3.
    for (int row = from + 1; row <= to; ++row) {
        const QPoint place = RowCentre(dialog, row);
        QMouseEvent move(QEvent::MouseMove, place, viewport->mapToGlobal(place), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, RowCentre(dialog, to));
}

void Wheel(QWidget* target, int notches) {
    const QPoint place = target->rect().center();
    // The angle delta is 120 per notch, and a negative y turns the wheel toward the user. The
    // pixel delta stays empty, so only the angle counts. DropDownWheel expects each notch to step
    // the index by one.
    QWheelEvent wheel(place, target->mapToGlobal(place), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void Keys(NotifyingDialog& dialog, int id, std::initializer_list<Qt::Key> keys) {
    // Keys go to the control itself, one click each, in the given order.
    for (Qt::Key key : keys)
        QTest::keyClick(dialog.GetDlgItem(id), key);
}

// Opens the drop-down with a click on it and clicks the entry in its opened list.
void ChooseInPopup(NotifyingDialog& dialog, int entry) {
    auto* combo = qobject_cast<QComboBox*>(dialog.GetDlgItem(kCombo));
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
    QAbstractItemView* list = combo->view();
    // The popup list has to be shown before its entry rectangles mean anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // The opened list takes no release within a double-click time of the click that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect place = list->visualRect(combo->model()->index(entry, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    // Waits up to 2000 ms for the popup to close after the chosen entry's click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }, 2000));
}

// Only readings of id count. For a radio id, readings of either radio count. read holds the values
// the handler is expected to read, in order.
struct InputCase {
    const char* name;
    int id;
    std::function<void(NotifyingDialog&)> input;
    std::vector<std::string> read; // by the control's handler, in order
};

void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.name;
}

const InputCase kCases[] = {
    {"ListRowClicked", kList, [](NotifyingDialog& d) { ClickRow(d, 2); }, {"2"}},
    {"ListRowsClickedInTurn",
     kList,
     [](NotifyingDialog& d) {
         // Each click on a different row notifies once, with that row.
         for (int row : {3, 1, 4})
             ClickRow(d, row);
     },
     {"3", "1", "4"}},
    {"ListSameRowClickedTwice",
     kList,
     [](NotifyingDialog& d) {
         // The second click does not change the selection, so there is only one reading.
         ClickRow(d, 2);
         ClickRow(d, 2);
     },
     {"2"}},
    {"ListDraggedOverRows", kList, [](NotifyingDialog& d) { DragRows(d, 1, 3); }, {"1", "2", "3"}},
    {"ListArrowKeys",
     kList,
     [](NotifyingDialog& d) {
         // The click selects row 1. Down, Down, Up then read 2, 3 and 2.
         ClickRow(d, 1);
         Keys(d, kList, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up});
     },
     {"1", "2", "3", "2"}},
    {"ListEndAndHomeKeys",
     kList,
     [](NotifyingDialog& d) {
         ClickRow(d, 1);
         Keys(d, kList, {Qt::Key_End, Qt::Key_Home});
     },
     {"1", std::to_string(kListRows - 1), "0"}},
    {"ListWheelOnlyScrolls",
     kList,
     [](NotifyingDialog& d) {
         // The scroll bar check shows the event reached the list. The empty reading list then
         // shows that scrolling alone changes no selection.
         Wheel(List(d)->viewport(), 1);
         EXPECT_GT(List(d)->verticalScrollBar()->value(), 0) << "the wheel reached the list";
     },
     {}},
    {"DropDownEntryClickedInItsList", kCombo, [](NotifyingDialog& d) { ChooseInPopup(d, 3); }, {"3"}},
    {"DropDownWheel",
     kCombo,
     [](NotifyingDialog& d) {
         Wheel(d.GetDlgItem(kCombo), 1);
         Wheel(d.GetDlgItem(kCombo), 1);
     },
     {"1", "2"}},
    {"DropDownArrowAndEndKeys",
     kCombo,
     [](NotifyingDialog& d) {
         // The drop-down starts at index 0. Down moves to 1, and End moves to the last entry, 4.
         Keys(d, kCombo, {Qt::Key_Down, Qt::Key_End});
     },
     {"1", "4"}},
    {"CheckBoxClicked",
     kCheck,
     [](NotifyingDialog& d) {
         // Each click toggles the box, reading 1 and then 0.
         ui::testing::mouseClick(d, kCheck);
         ui::testing::mouseClick(d, kCheck);
     },
     {"1", "0"}},
    {"CheckBoxSpaceKey", kCheck, [](NotifyingDialog& d) { Keys(d, kCheck, {Qt::Key_Space}); }, {"1"}},
    {"RadioButtonClicked",
     kRadioSecond,
     [](NotifyingDialog& d) {
         // A click on a radio that is already checked still notifies, and it still reads 1.
         ui::testing::mouseClick(d, kRadioSecond);
         ui::testing::mouseClick(d, kRadioSecond);
     },
     {"1", "1"}},
    {"RadioButtonArrowKey",
     kRadioFirst,
     [](NotifyingDialog& d) {
         // After the click, the focus is on Second. Left moves the check to First, which reads 0.
         ui::testing::mouseClick(d, kRadioSecond);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
     },
     {"1", "0"}},
    {"EditTyped",
     kLine,
     [](NotifyingDialog& d) {
         // Each typed or erased character is one change: "a", "ab", then "a".
         QTest::keyClicks(d.GetDlgItem(kLine), "ab");
         Keys(d, kLine, {Qt::Key_Backspace});
     },
     {"a", "ab", "a"}},
    {"MultiLineEditTyped",
     kMultiLine,
     [](NotifyingDialog& d) {
         QWidget* edit = d.GetDlgItem(kMultiLine);
         // The click on the viewport puts the keyboard focus into the multi-line edit before
         // typing.
         QTest::mouseClick(qobject_cast<QPlainTextEdit*>(edit)->viewport(), Qt::LeftButton);
         QTest::keyClicks(edit, "x");
         Keys(d, kMultiLine, {Qt::Key_Return});
         QTest::keyClicks(edit, "y");
     },
     {"x", "x\r\n", "x\r\ny"}},
};

class UserInput : public testing::TestWithParam<InputCase> {};

TEST_P(UserInput, TheHandlerReadsWhatTheControlNowShowsOncePerChange) {
    const InputCase& c = GetParam();
    NotifyingDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(true);
    dialog.widget()->activateWindow();
    // The window must be active before key clicks can reach the focused control.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.widget()));
    // A program's selection notifies nothing.
    dialog.listIndex = 0;
    // Writing the members into the controls is a change made by the program. The assertion below
    // expects it to call no handler.
    dialog.UpdateData(false);
    ASSERT_TRUE(dialog.readings.empty());

    c.input(dialog);

    std::vector<std::string> read;
    // The two radios form one group, so a reading from either belongs to a radio case.
    const bool radio = c.id == kRadioFirst || c.id == kRadioSecond;
    for (const Reading& reading : dialog.readings) {
        const bool ofThisControl =
            reading.id == c.id || (radio && (reading.id == kRadioFirst || reading.id == kRadioSecond));
        // A reading from any other control fails the test.
        EXPECT_TRUE(ofThisControl) << "control " << reading.id << " notified";
        if (ofThisControl)
            read.push_back(reading.value.toStdString());
    }
    EXPECT_EQ(read, c.read);
    // When no reading is expected, there is no value to compare the screen against.
    if (!c.read.empty()) {
        EXPECT_EQ(dialog.Shown(c.id).toStdString(), c.read.back()) << "what the user sees at the end";
    }
    // Any reading added while the window is destroyed would show up as a larger count.
    const std::size_t notified = dialog.readings.size();
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.readings.size(), notified) << "closing the window notifies no handler";
}

INSTANTIATE_TEST_SUITE_P(EveryNotifyingKind, UserInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InputCase>& info) { return info.param.name; });

} // namespace
