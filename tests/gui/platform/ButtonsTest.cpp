/*
 * Checks how buttons built from dialog templates react to the mouse and the keyboard. It covers
 * radio groups in every template of res/, arrow keys moving a radio check, the program setting
 * radio choices through data exchange, Enter on push buttons, and clicks on wrapped check box
 * texts. RadioGroupsOf reads the groups from a template's control list. ClickCountingDialog builds
 * the window and counts each control's clicked notifications, so a test can tell what the user did
 * from what the program set. Each test shows and activates its window with ShowActive before it
 * sends any input.
 */
#include "TestTemplates.h"

#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"
#include "res/AboutDialogTemplate.h"
#include "res/ConfigPageTemplate.h"
#include "res/ConnectDialogTemplate.h"
#include "res/CtrlPageTemplate.h"
#include "res/CustomMidiTemplate.h"
#include "res/FilterDialogTemplate.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogTemplate.h"
#include "res/ProgressDlgTemplate.h"
#include "res/SwitchPageTemplate.h"
#include "res/TranslationsPageTemplate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

namespace {

using Group = std::vector<int>;

// radioGroups is how many groups RadioGroupsOf must find, so a template that gains or loses a
// group fails until this table follows it.
struct NamedTemplate {
    const char* name;
    const ui::DialogTemplate& (*get)();
    std::size_t radioGroups;
};

void PrintTo(const NamedTemplate& entry, std::ostream* out) {
    *out << entry.name;
}

// Every template of res/, and one of the tests' own with several groups side by side.
const NamedTemplate kTemplates[] = {
    {"About", res::AboutDialogTemplate, 0},
    {"ConfigPage", res::ConfigPageTemplate, 0},
    {"ConnectDialog", res::ConnectDialogTemplate, 0},
    {"CtrlPage", res::CtrlPageTemplate, 0},
    {"CustomMidi", res::CustomMidiTemplate, 0},
    {"FilterDialog", res::FilterDialogTemplate, 0},
    {"FirmwarePage", res::FirmwarePageTemplate, 1},
    {"MainDialog", res::MainDialogTemplate, 0},
    {"ProgressDlg", res::progress::ProgressDlgTemplate, 0},
    {"SwitchPage", res::SwitchPageTemplate, 0},
    {"TranslationsPage", res::TranslationsPageTemplate, 0},
    {"SeveralGroups", test_templates::radioGroups, 3},
};

// The radio groups a template declares: a radio button with the group style starts a group, and
// the radio buttons right after it without that style join it.
std::vector<Group> RadioGroupsOf(const ui::DialogTemplate& dialogTemplate) {
    // For example, the controls radio (group style), radio, radio, check box, radio, radio give
    // two groups, {1st, 2nd, 3rd} and {5th, 6th}. The check box ends the first group, so the fifth
    // radio starts a new one even without the group style.
    std::vector<Group> groups;
    bool inGroup = false;
    for (const ui::ControlTemplate& control : dialogTemplate.controls) {
        if (control.kind != ui::ControlKind::RadioButton) {
            inGroup = false;
            continue;
        }
        if (!inGroup || (control.style & ui::Style::Group))
            groups.emplace_back();
        groups.back().push_back(control.id);
        inGroup = true;
    }
    return groups;
}

// A window built from a template that counts the clicked notifications of its buttons.
class ClickCountingDialog : public ui::Dialog {
public:
    explicit ClickCountingDialog(const ui::DialogTemplate& dialogTemplate) : ui::Dialog(dialogTemplate) {
        // IDC_STATIC controls get no handler; every other control does, and clicks[id] starts at
        // zero because std::map inserts 0 on first use.
        for (const ui::ControlTemplate& control : dialogTemplate.controls)
            if (control.id != ui::IDC_STATIC)
                OnClicked(control.id, [this, id = control.id] { ++clicks[id]; });
    }

    // Used only with ids of buttons: radio buttons, check boxes and push buttons.
    bool Checked(int id) const { return qobject_cast<QAbstractButton*>(GetDlgItem(id))->isChecked(); }

    std::map<int, int> clicks;
};

// The window is activated and awaited. Inside this void helper, a failing ASSERT leaves only the
// helper, not the calling test.
void ShowActive(ui::Window& window) {
    window.ShowWindow(true);
    window.widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
}

class EveryRadioGroup : public testing::TestWithParam<NamedTemplate> {};

TEST_P(EveryRadioGroup, AClickChecksItsButtonAndClearsOnlyTheRestOfItsGroup) {
    const ui::DialogTemplate& dialogTemplate = GetParam().get();
    const std::vector<Group> groups = RadioGroupsOf(dialogTemplate);
    ASSERT_EQ(groups.size(), GetParam().radioGroups);
    ClickCountingDialog dialog(dialogTemplate);
    ASSERT_TRUE(dialog.Create());
    ShowActive(dialog);
    for (const Group& group : groups)
        for (int id : group)
            dialog.ShowItem(id, true); // pages show some only in some states
    // Each group starts with its last button checked, so that a change to another group shows.
    for (const Group& group : groups)
        ui::testing::mouseClick(dialog, group.back());

    // Every button is clicked twice: the second click on an already checked radio must still
    // notify, and it must leave the check where it is.
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int id : groups[g]) {
            for (int repeat = 0; repeat < 2; ++repeat) {
                const int clicksBefore = dialog.clicks[id];
                ui::testing::mouseClick(dialog, id);
                EXPECT_EQ(dialog.clicks[id], clicksBefore + 1) << id << " sends its clicked notification";
                for (std::size_t other = 0; other < groups.size(); ++other) {
                    for (int member : groups[other]) {
                        // In the clicked group, only the clicked button is checked, and every
                        // other group shows its last button. This also holds for groups already
                        // walked through, because the loop ends each group on its last button.
                        const bool expected = other == g ? member == id : member == groups[other].back();
                        EXPECT_EQ(dialog.Checked(member), expected)
                            << "radio " << member << " after click " << repeat + 1 << " on " << id;
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryRadioGroup, testing::ValuesIn(kTemplates),
                         [](const testing::TestParamInfo<NamedTemplate>& info) { return info.param.name; });

class RadioDialog : public ClickCountingDialog {
public:
    // first = 0 and second = 1 check group A's first button and group B's second, which the checks
    // right after Create in the tests below rely on.
    RadioDialog() : ClickCountingDialog(test_templates::radioGroups()) {}
    void DoDataExchange(ui::DataExchange& dx) override {
        dx.Radio(test_templates::kRadioGroupA, first);
        dx.Radio(test_templates::kRadioGroupB, second);
    }
    int first = 0, second = 1;
};

TEST(RadioGroups, ArrowKeysMoveTheCheckWithinTheGroupOnly) {
    using namespace test_templates;
    // Group A holds three buttons, A to A + 2. An arrow key moves the focus and the check
    // together, and it sends a clicked notification as a mouse click does.
    RadioDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ShowActive(dialog);
    dialog.GetDlgItem(kRadioGroupA)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(kRadioGroupA + 1));
    EXPECT_EQ(dialog.clicks[kRadioGroupA + 1], 1);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.first, 1);
    EXPECT_EQ(dialog.second, 1) << "the other group keeps its choice";
    // From the group's last button on, the next group is out of reach.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    // This second Right press at A + 2 leaves the focus there: the arrows never cross into group
    // B.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), dialog.GetDlgItem(kRadioGroupA + 2));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.first, 2);
    EXPECT_EQ(dialog.second, 1);
    // Left moves the check back to A + 1, so the check follows the arrows both ways.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.first, 1);
}

TEST(RadioGroups, TheProgramSetsAnyStateAndTheUserClicksFromThere) {
    using namespace test_templates;
    RadioDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ShowActive(dialog);
    EXPECT_TRUE(dialog.Checked(kRadioGroupA));
    EXPECT_TRUE(dialog.Checked(kRadioGroupB + 1));
    // first = -1 clears every button of group A, and second = 0 moves B's check from B + 1 to B.
    dialog.first = -1;
    dialog.second = 0;
    dialog.UpdateData(false);
    for (int id : {kRadioGroupA, kRadioGroupA + 1, kRadioGroupA + 2, kRadioGroupB + 1})
        EXPECT_FALSE(dialog.Checked(id)) << id;
    EXPECT_TRUE(dialog.Checked(kRadioGroupB));
    EXPECT_TRUE(dialog.clicks.empty()) << "the program's changes notify nobody";

    // From the all-clear state a click checks A + 2, and clicking it again changes neither group.
    for (int repeat = 0; repeat < 2; ++repeat) {
        ui::testing::mouseClick(dialog, kRadioGroupA + 2);
        ASSERT_TRUE(dialog.UpdateData(true));
        EXPECT_EQ(dialog.first, 2) << repeat;
        EXPECT_EQ(dialog.second, 0) << repeat;
    }
}

// Enter presses the push button that has the focus, and the dialog's default button otherwise.
TEST(PushButtons, EnterPressesTheFocusedButtonElseTheDefault) {
    ClickCountingDialog dialog(res::FilterDialogTemplate());
    ASSERT_TRUE(dialog.Create());
    ShowActive(dialog);
    // IDC_TOGGLE_ALL is a push button, so Return presses it and not the default IDOK.
    dialog.GetDlgItem(res::filter::IDC_TOGGLE_ALL)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.clicks[res::filter::IDC_TOGGLE_ALL], 1);
    EXPECT_EQ(dialog.clicks[ui::IDOK], 0);

    // A check box now has the focus instead of a push button, so Return goes to the default
    // button, and the toggle count stays at 1.
    dialog.GetDlgItem(res::filter::SystemCheckId(0))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.clicks[ui::IDOK], 1);
    EXPECT_EQ(dialog.clicks[res::filter::IDC_TOGGLE_ALL], 1);
}

// A click anywhere on a check box counts, also on the lines of a wrapped text.
TEST(CheckBoxes, AClickOnAWrappedTextTicksTheBox) {
    ClickCountingDialog dialog(res::SwitchPageTemplate());
    ASSERT_TRUE(dialog.Create());
    ShowActive(dialog);
    // Each box holds its text in a child QLabel and is shown first, since a page may hide it. A
    // click at the label's centre ticks the box and notifies once; a second click there clears it.
    for (int id : {res::footswitch::IDC_LATCHED, res::footswitch::IDC_MIRROR}) {
        QWidget* box = dialog.GetDlgItem(id);
        box->show();
        const QLabel* text = box->findChild<QLabel*>();
        ASSERT_NE(text, nullptr) << id;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, text->geometry().center());
        EXPECT_TRUE(dialog.Checked(id)) << id;
        EXPECT_EQ(dialog.clicks[id], 1) << id;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, text->geometry().center());
        EXPECT_FALSE(dialog.Checked(id)) << id;
    }
}

} // namespace
