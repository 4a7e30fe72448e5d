// The keyboard in the main window as a user meets it: the focus is placed with the mouse, the keys
// go to the focused control as the window system delivers them, and what the user sees is checked.

#include "AppFixture.h"

#include "app/CZERB20Dlg.h"
#include "res/ConfigPageIds.h"
#include "res/CtrlPageIds.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"
#include "res/SwitchPageTemplate.h"
#include "settings/SettingsObjects.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace res::maindlg;
namespace config = res::config;

std::vector<std::uint8_t> SettingsImage() {
    return {g_settingsV2.GetImage(), g_settingsV2.GetImage() + g_settingsV2.GetImageSize()};
}

void Activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

template <class T> T* Item(ui::Window& window, int id) {
    auto* item = qobject_cast<T*>(window.GetDlgItem(id));
    EXPECT_NE(item, nullptr) << "no such control " << id;
    return item;
}

// A click on the drop-down opens its list; a click on the entry picks it and closes the list.
void PickWithMouse(ui::Window& window, int id, int index) {
    auto* combo = Item<QComboBox>(window, id);
    ASSERT_NE(combo, nullptr);
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << "the list did not open";
    // A list that has just opened takes no click for a double-click time; a user clicks again when
    // the first went unanswered, at the entry's place then.
    QTest::qWait(QApplication::doubleClickInterval());
    const QDeadlineTimer deadline(5000);
    bool closed = false;
    while (!closed && !deadline.hasExpired()) {
        const QPoint entry = list->visualRect(list->model()->index(index, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry);
        closed = QTest::qWaitFor([list] { return !list->isVisible(); }, 200);
    }
    ASSERT_TRUE(closed) << "the list stayed open";
    ASSERT_EQ(combo->currentIndex(), index);
}

void ClickTab(ui::PropertySheet& sheet, int index) {
    auto* tabs = sheet.widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    ASSERT_EQ(sheet.GetActiveIndex(), index);
}

// A key as the user presses it: to the control that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
}

struct Keyboard : MainDialogFixture {
    void SetUp() override {
        MainDialogFixture::SetUp();
        Activate(dialog.widget());
    }

    void GoOffLine() {
        ui::testing::mouseClick(dialog, IDC_OFFLINE);
        ASSERT_EQ(theApp.m_offline, 1);
    }

    void Connect() {
        modal.Then([](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); });
        ui::testing::mouseClick(dialog, IDC_CONNECT);
        ASSERT_EQ(modal.opened(), 1);
        ASSERT_EQ(g_communicator.m_bOpen, 1);
        Activate(dialog.widget());
    }

    // Every modal dialog opens through here; one without a step of the test is cancelled.
    ui::testing::ModalScript modal;

    CPropPage1& ConfigPage() { return dialog.m_configPage; }
    CPropPageCtrl& Ctrl1() { return dialog.m_configPage.m_ctrlPage[0]; }
    CPropPageSwitch& Tip1() { return dialog.m_configPage.m_ctrlPage[0].m_switchPage[0]; }
};

// Enter on a control that is no push button.
enum class Target { MergeCheckBox, ModeDropDown, FootswitchCommand, FirmwareStatusEdit };

struct EnterCase {
    const char* name;
    bool connected;
    Target target;
};

void PrintTo(const EnterCase& c, std::ostream* out) {
    *out << c.name;
}

const EnterCase kEnterCases[] = {
    {"CheckBoxOffLine", false, Target::MergeCheckBox},
    {"DropDownOffLine", false, Target::ModeDropDown},
    {"EditOffLine", false, Target::FirmwareStatusEdit},
    {"CheckBoxConnected", true, Target::MergeCheckBox},
    {"FootswitchDropDownConnected", true, Target::FootswitchCommand},
};

struct EnterOnAControl : Keyboard, ::testing::WithParamInterface<EnterCase> {};

// Enter neither disconnects nor leaves the off-line mode, so the edits not yet written stay.
TEST_P(EnterOnAControl, KeepsTheConnectionAndTheEdits) {
    const EnterCase& c = GetParam();
    std::unique_ptr<sim::LoopbackBox> box;
    if (c.connected) {
        box = std::make_unique<sim::LoopbackBox>(sim::BoxConfig{.fwMajor = 3, .fwMinor = 0});
        Connect();
    } else {
        GoOffLine();
    }
    QWidget* target = nullptr;
    switch (c.target) {
    case Target::MergeCheckBox:
        ui::testing::mouseClick(ConfigPage(), config::IDC_MERGE);
        target = ConfigPage().GetDlgItem(config::IDC_MERGE);
        break;
    case Target::ModeDropDown:
        PickWithMouse(ConfigPage(), config::IDC_MODE, 2);
        target = ConfigPage().GetDlgItem(config::IDC_MODE);
        break;
    case Target::FootswitchCommand:
        PickWithMouse(Tip1(), res::footswitch::IDC_COMMAND, 3);
        target = Tip1().GetDlgItem(res::footswitch::IDC_COMMAND);
        break;
    case Target::FirmwareStatusEdit:
        ClickTab(dialog.m_sheet, 0);
        QTest::mouseClick(Item<QLineEdit>(dialog.m_firmwarePage, res::IDC_FW_STATUS), Qt::LeftButton);
        target = dialog.m_firmwarePage.GetDlgItem(res::IDC_FW_STATUS);
        break;
    }
    ASSERT_EQ(QApplication::focusWidget(), target) << "the click placed the focus";
    const std::vector<std::uint8_t> edited = SettingsImage();
    const int activePage = dialog.m_sheet.GetActiveIndex();
    // Nor does any button look like the one Enter would press.
    auto* connect = Item<QPushButton>(dialog, IDC_CONNECT);
    EXPECT_FALSE(connect->isDefault());

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Press(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialog.GetItemText(IDC_CONNECT), "Disconnect") << key;
        EXPECT_EQ(g_communicator.m_bOpen, c.connected ? 1 : 0) << key;
        EXPECT_EQ(theApp.m_offline, c.connected ? 0 : 1) << key;
        EXPECT_TRUE(ConfigPage().HasWindow()) << key;
        EXPECT_EQ(dialog.m_sheet.GetActiveIndex(), activePage) << key;
        EXPECT_EQ(SettingsImage(), edited) << "the edits are kept, " << key;
        EXPECT_EQ(QApplication::focusWidget(), target) << key;
    }
    EXPECT_EQ(modal.opened(), c.connected ? 1 : 0) << "no dialog opened";
    EXPECT_EQ(boxes.texts(), std::vector<QString>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterOnAControl, ::testing::ValuesIn(kEnterCases),
                         [](const ::testing::TestParamInfo<EnterCase>& info) { return info.param.name; });

// A push button that has the focus is pressed by Enter, as by a click.
TEST_F(Keyboard, EnterPressesTheFocusedPushButton) {
    GoOffLine();
    ui::testing::ScriptedFileDialogs files; // every file dialog cancelled
    ui::testing::mouseClick(ConfigPage(), config::IDC_SAVEAS);
    ASSERT_EQ(files.requests().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), ConfigPage().GetDlgItem(config::IDC_SAVEAS));
    Press(Qt::Key_Return);
    EXPECT_EQ(files.requests().size(), 2u);
    EXPECT_EQ(theApp.m_offline, 1);
}

struct KeyboardRun : AppFixture {};

// Esc ends the main dialog's run, and with it the program, whatever has the focus; Enter before it
// did not.
TEST_F(KeyboardRun, EscapeEndsTheRunAndEnterDoesNot) {
    bool runOnAfterEnter = false;
    bool endedByEscape = false;
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        auto& main = static_cast<CZERB20Dlg&>(d);
        Activate(main.widget());
        ui::testing::mouseClick(main, IDC_OFFLINE);
        ui::testing::mouseClick(main.m_configPage, config::IDC_MERGE);
        Press(Qt::Key_Return);
        runOnAfterEnter = main.widget()->isVisible() && theApp.m_offline == 1;
        Press(Qt::Key_Escape);
        endedByEscape = !main.widget()->isVisible();
        if (!endedByEscape)
            main.EndDialog(ui::IDCANCEL);
    }};
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(script.opened(), 1);
    EXPECT_TRUE(runOnAfterEnter);
    EXPECT_TRUE(endedByEscape);
}

// The four keys of a property sheet switch the page of the innermost sheet that holds the focus,
// and never reach the focused drop-down.
enum class Level { MainSheet, ConfigSheet, FootswitchSheet };

struct PageKeyCase {
    const char* name;
    Level level;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expectedPage;
};

void PrintTo(const PageKeyCase& c, std::ostream* out) {
    *out << c.name;
}

const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Off-line the main sheet shows the config page (1 of 2), the config page's sheet CTRL1 (0 of 3)
// and CTRL1's sheet the TIP page (0 of 2); the keys wrap around at either end.
const PageKeyCase kPageKeyCases[] = {
    {"MainCtrlTab", Level::MainSheet, Qt::Key_Tab, kCtrl, 0},
    {"MainCtrlShiftTab", Level::MainSheet, Qt::Key_Backtab, kCtrlShift, 0},
    {"MainCtrlPageDown", Level::MainSheet, Qt::Key_PageDown, kCtrl, 0},
    {"MainCtrlPageUp", Level::MainSheet, Qt::Key_PageUp, kCtrl, 0},
    {"ConfigCtrlTab", Level::ConfigSheet, Qt::Key_Tab, kCtrl, 1},
    {"ConfigCtrlShiftTab", Level::ConfigSheet, Qt::Key_Backtab, kCtrlShift, 2},
    {"ConfigCtrlPageDown", Level::ConfigSheet, Qt::Key_PageDown, kCtrl, 1},
    {"ConfigCtrlPageUp", Level::ConfigSheet, Qt::Key_PageUp, kCtrl, 2},
    {"FootswitchCtrlTab", Level::FootswitchSheet, Qt::Key_Tab, kCtrl, 1},
    {"FootswitchCtrlShiftTab", Level::FootswitchSheet, Qt::Key_Backtab, kCtrlShift, 1},
    {"FootswitchCtrlPageDown", Level::FootswitchSheet, Qt::Key_PageDown, kCtrl, 1},
    {"FootswitchCtrlPageUp", Level::FootswitchSheet, Qt::Key_PageUp, kCtrl, 1},
};

struct PageKeys : Keyboard, ::testing::WithParamInterface<PageKeyCase> {
    // Every sheet from the outside in, and the drop-down of each level that gets the focus.
    std::vector<ui::PropertySheet*> Sheets() {
        return {&dialog.m_sheet, &ConfigPage().m_sheet, &Ctrl1().m_sheet};
    }
    std::pair<ui::Window*, int> DropDownOf(Level level) {
        switch (level) {
        case Level::MainSheet:
            return {&ConfigPage(), config::IDC_MODE};
        case Level::ConfigSheet:
            return {&Ctrl1(), res::ctrl::IDC_CHANNEL};
        case Level::FootswitchSheet:
            return {&Tip1(), res::footswitch::IDC_COMMAND};
        }
        return {nullptr, 0};
    }
    std::vector<int> ActivePages() {
        std::vector<int> pages;
        for (ui::PropertySheet* sheet : Sheets())
            pages.push_back(sheet->GetActiveIndex());
        return pages;
    }
};

TEST_P(PageKeys, SwitchTheInnermostSheetAndLeaveTheDropDownAlone) {
    const PageKeyCase& c = GetParam();
    GoOffLine();
    auto [page, id] = DropDownOf(c.level);
    auto* combo = Item<QComboBox>(*page, id);
    ASSERT_NE(combo, nullptr);
    const int value = combo->currentIndex();
    PickWithMouse(*page, id, value); // the click places the focus; the same entry again
    ASSERT_EQ(QApplication::focusWidget(), combo);
    const std::vector<std::uint8_t> settings = SettingsImage();
    std::vector<int> expected = ActivePages();

    Press(c.key, c.modifiers);

    expected[static_cast<std::size_t>(c.level)] = c.expectedPage;
    EXPECT_EQ(ActivePages(), expected);
    EXPECT_EQ(combo->currentIndex(), value) << "the drop-down kept its value";
    EXPECT_EQ(SettingsImage(), settings);
    EXPECT_EQ(theApp.m_offline, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageKeys, ::testing::ValuesIn(kPageKeyCases),
                         [](const ::testing::TestParamInfo<PageKeyCase>& info) { return info.param.name; });

// After a switch the focus stays in the same sheet: pressed again, the key goes on through its
// pages, round to the first, and the sheets around it stay.
TEST_F(Keyboard, RepeatedPageKeysGoRoundTheSameSheet) {
    GoOffLine();
    PickWithMouse(Ctrl1(), res::ctrl::IDC_CURVE,
                  Item<QComboBox>(Ctrl1(), res::ctrl::IDC_CURVE)->currentIndex());
    const int mainPage = dialog.m_sheet.GetActiveIndex();
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_PageDown, Qt::ControlModifier);
        seen.push_back(ConfigPage().m_sheet.GetActiveIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(dialog.m_sheet.GetActiveIndex(), mainPage);
}

// Shift+F10 opens the window's context menu as the Menu key does, whatever control has the focus;
// its entry opens the About box.
enum class MenuKey { ShiftF10, MenuKey };

struct ContextMenuCase {
    const char* name;
    MenuKey key;
    Target focus;
};

void PrintTo(const ContextMenuCase& c, std::ostream* out) {
    *out << c.name;
}

const ContextMenuCase kContextMenuCases[] = {
    {"ShiftF10OnACheckBox", MenuKey::ShiftF10, Target::MergeCheckBox},
    {"ShiftF10OnADropDown", MenuKey::ShiftF10, Target::ModeDropDown},
    {"MenuKeyOnACheckBox", MenuKey::MenuKey, Target::MergeCheckBox},
    {"MenuKeyOnADropDown", MenuKey::MenuKey, Target::ModeDropDown},
};

struct ContextMenu : Keyboard, ::testing::WithParamInterface<ContextMenuCase> {};

TEST_P(ContextMenu, OpensWithTheAboutEntry) {
    const ContextMenuCase& c = GetParam();
    GoOffLine();
    if (c.focus == Target::MergeCheckBox)
        ui::testing::mouseClick(ConfigPage(), config::IDC_MERGE);
    else
        PickWithMouse(ConfigPage(), config::IDC_MODE, 1);
    std::vector<QString> entries;
    QString about;
    modal.Then([&](ui::Dialog& d) {
        about = d.GetWindowText();
        ui::testing::click(d, ui::IDOK);
    });
    // The menu runs a loop of its own: it is read and answered from there.
    bool menuShown = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menuShown = menu != nullptr;
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            entries.push_back(action->text());
        ui::testing::saveShotIfAsked(menu, "main-context-menu");
        const QPoint place = menu->actionGeometry(menu->actions().front()).center();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place);
        if (menu->isVisible())
            menu->close();
    });
    if (c.key == MenuKey::ShiftF10) {
        Press(Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // The window system turns the Menu key into a context-menu request to the window.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(dialog.widget()->windowHandle(), &request);
    }
    QTest::qWait(0);
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(entries, std::vector<QString>{"&About ZERB20..."});
    EXPECT_EQ(modal.opened(), 1);
    EXPECT_EQ(about, "About ZERB-20");
    EXPECT_EQ(theApp.m_offline, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ContextMenu, ::testing::ValuesIn(kContextMenuCases),
                         [](const ::testing::TestParamInfo<ContextMenuCase>& info) {
                             return info.param.name;
                         });

} // namespace
