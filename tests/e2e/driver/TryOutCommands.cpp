/*
 * Carries out the try-out commands on the program's live widgets. Take parses a line and hands it
 * to ShowText, WatchFace or OpenMenu, which find controls by their ctrlId property among the shown
 * windows and report each result with Say. ShowText answers at once. WatchFace hooks the running
 * timers around a button and reports after a given number of ticks. OpenMenu starts a small state
 * machine in m_aboutStep that m_aboutPoll drives every 20 ms through PollAbout: it waits for the
 * popup menu, picks its About entry, then waits for the modal dialog and clicks its OK. Synthetic
 * input is posted with Later, so it runs on a later event-loop pass and not inside the handler
 * that asked for it.
 */
#include "tests/e2e/driver/TryOutCommands.h"
#include "tests/e2e/driver/DriverReport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace e2e {

namespace {

// Dynamic property that holds each control's id; a widget without it reads as 0 through toInt.
constexpr const char* kControlIdProperty = "ctrlId";
// Interval of m_aboutPoll while an About flow waits for the menu or the dialog.
constexpr int kPollMilliseconds = 20;
// The ctrlId that PollAbout looks for in the About dialog before clicking it.
constexpr int kOkId = 1;

// Returns the first visible descendant of window, in findChildren order, whose ctrlId equals id,
// or nullptr when there is none. Hidden controls with the same id are passed over, so a shown one
// wins.
QWidget* ShownControl(QWidget* window, int id) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->property(kControlIdProperty).toInt() == id && control->isVisible())
            return control;
    return nullptr;
}

// The control in the active window first (a modal dialog over the main window), then anywhere shown.
QWidget* ShownControl(int id) {
    // Searching the active window first means a control in a modal dialog wins over a control with
    // the same id in the main window underneath.
    if (QWidget* active = QApplication::activeWindow())
        if (QWidget* control = ShownControl(active, id))
            return control;
    // Fallback for when no window is active or the active one lacks the id: any visible top-level
    // window, in topLevelWidgets order.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (QWidget* control = ShownControl(window, id))
                return control;
    return nullptr;
}

// The program's main window: the shown top-level window with the Connect button.
QWidget* MainWindow() {
    // A window counts as the main window only while it shows the control with this id.
    constexpr int kConnectId = 1000;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && ShownControl(window, kConnectId) != nullptr)
            return window;
    return nullptr;
}

// A place of the window that no control covers, where a click reaches the window itself.
QPoint BarePlace(QWidget* window) {
    // Scans from 2 px inside the bottom-right corner, going left and then up in steps of 4, and
    // takes the first point where childAt finds nothing. For example, a 400x300 window tries
    // (398,298), then (394,298), and so on. The result is (0,0) when every probed point is
    // covered.
    for (int y = window->height() - 2; y > 0; y -= 4)
        for (int x = window->width() - 2; x > 0; x -= 4)
            if (window->childAt(x, y) == nullptr)
                return {x, y};
    return {};
}

// What the control shows: a text that the dialog layer wraps lives in a label of its own.
QString ShownText(QWidget* control) {
    // This check comes before the control's own type, so a control that carries a wrappedText
    // label reports that label's text and not its own.
    if (auto* wrapped = control->findChild<QLabel*>(QStringLiteral("wrappedText")))
        return wrapped->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    // For a list with no current entry, the invalid index gives an empty string.
    if (auto* list = qobject_cast<QAbstractItemView*>(control))
        return list->currentIndex().data().toString();
    // Last resort for any other widget type.
    return control->windowTitle();
}

// Runs action on the next event-loop pass. Because context is the receiver, the action is dropped
// if context is destroyed first.
void Later(QObject* context, std::function<void()> action) {
    QTimer::singleShot(0, context, std::move(action));
}

} // namespace

// The poll timer only ticks between OpenMenu and the end of the About flow; PollAbout stops it on
// the first tick after the flow returns to Idle.
TryOutCommands::TryOutCommands() {
    connect(&m_aboutPoll, &QTimer::timeout, this, &TryOutCommands::PollAbout);
}

bool TryOutCommands::Take(const QString& command) {
    // The line is split on single spaces, so a doubled space leaves an empty word and the count
    // checks fail. A non-numeric id or count parses as 0.
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.size() == 2 && words[0] == QLatin1String("shown-text"))
        ShowText(words[1].toInt());
    else if (words.size() == 3 && words[0] == QLatin1String("face-colours"))
        WatchFace(words[1].toInt(), words[2].toInt());
    else if (words.size() == 2 && words[0] == QLatin1String("about") && words[1] == QLatin1String("mouse"))
        OpenMenu(MenuWay::Mouse);
    else if (words.size() == 2 && words[0] == QLatin1String("about") && words[1] == QLatin1String("menukey"))
        OpenMenu(MenuWay::MenuKey);
    else if (words.size() == 2 && words[0] == QLatin1String("about") &&
             words[1] == QLatin1String("shift-f10"))
        OpenMenu(MenuWay::ShiftF10);
    else
        return false;
    // Reached only when one of the branches above ran.
    return true;
}

void TryOutCommands::ShowText(int id) {
    QWidget* control = ShownControl(id);
    // The same "no control" reply as WatchFace, so a test can check both commands the same way.
    Say(control == nullptr ? QStringLiteral("no control %1").arg(id)
                           : QStringLiteral("shown-text %1: %2").arg(id).arg(ShownText(control)));
}

// The face is seen after each tick of the timers that run on the windows holding the button, so
// a face that stays steady is told from one not watched long enough on a busy machine.
void TryOutCommands::WatchFace(int id, int ticks) {
    // qobject_cast of nullptr is nullptr, so a missing control and a control that is not a button
    // give the same reply.
    auto* button = qobject_cast<QAbstractButton*>(ShownControl(id));
    if (button == nullptr) {
        Say(QStringLiteral("no control %1").arg(id));
        return;
    }
    std::vector<QTimer*> timers;
    // Walks from the button's parent up to its top-level window and collects only timers that are
    // direct children and are running now.
    for (QWidget* holder = button->parentWidget(); holder != nullptr; holder = holder->parentWidget())
        for (QTimer* timer : holder->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (timer->isActive())
                timers.push_back(timer);
    if (timers.empty()) {
        Say(QStringLiteral("face-colours %1: no timer runs").arg(id));
        return;
    }
    // State shared by every timer's lambda: the distinct colours seen, the tick count summed over
    // all timers, and the connections to cut once done. The shared_ptrs keep this state alive for
    // as long as any copy of the lambda exists.
    auto colours = std::make_shared<QStringList>();
    auto seen = std::make_shared<int>(0);
    auto watching = std::make_shared<std::vector<QMetaObject::Connection>>();
    // With QPointer, a button deleted during the watch is skipped rather than read, and its ticks
    // still count toward the total.
    QPointer<QAbstractButton> watched(button);
    for (QTimer* timer : timers)
        watching->push_back(connect(timer, &QTimer::timeout, this, [=] {
            // Blocks a timeout that still reaches a lambda after the count is met. With ticks 0 or
            // less, every call returns here, so no report comes.
            if (*seen >= ticks)
                return;
            if (watched) {
                // name() gives the colour as #rrggbb.
                const QString colour = watched->palette().color(QPalette::Button).name();
                if (!colours->contains(colour))
                    colours->append(colour);
            }
            // The pre-increment makes the report come on the tick that brings seen up to ticks.
            if (++*seen < ticks)
                return;
            for (const QMetaObject::Connection& connection : *watching)
                disconnect(connection);
            Say(QStringLiteral("face-colours %1: %2").arg(id).arg(colours->join(QLatin1Char(' '))));
        }));
}

// A right click opens the window's menu on the press. The window system turns the Menu key into a
// context menu request to the window; Shift+F10 is a key the program takes itself.
void TryOutCommands::OpenMenu(MenuWay way) {
    // Without a main window there is nothing to open a menu on.
    QWidget* main = MainWindow();
    // Only one About flow runs at a time; a second request is refused while m_aboutStep is busy.
    if (main == nullptr || m_aboutStep != AboutStep::Idle) {
        Say(QStringLiteral("cannot open the menu"));
        return;
    }
    // Recorded so that PollAbout later picks the entry the same way the menu was opened.
    m_aboutByKey = way != MenuWay::Mouse;
    m_aboutStep = AboutStep::AwaitMenu;
    // Polling starts before the input is sent, so a menu that the input opens is caught on a later
    // tick.
    m_aboutPoll.start(kPollMilliseconds);
    QPointer<QWidget> window(main);
    // The input runs after this command's handling returns. The QPointer lets the action give up
    // if the window is gone by then.
    Later(this, [window, way] {
        QWindow* handle = window ? window->windowHandle() : nullptr;
        if (handle == nullptr)
            return;
        switch (way) {
        case MenuWay::Mouse:
            // Through the window, as the window system delivers it: a widget's context menu event
            // comes from the press of a right button there.
            QTest::mouseClick(handle, Qt::RightButton, Qt::NoModifier, BarePlace(window));
            break;
        case MenuWay::MenuKey: {
            // A context menu request with keyboard reason and zero positions, sent to the QWindow
            // as the window system would send it.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(handle, &request);
            break;
        }
        case MenuWay::ShiftF10:
            // Shift+F10 goes to the focused widget when there is one, otherwise to the window
            // itself.
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_F10,
                            Qt::ShiftModifier);
            break;
        }
    });
}

void TryOutCommands::PollAbout() {
    switch (m_aboutStep) {
    // Nothing to wait for, so the timer stops itself.
    case AboutStep::Idle:
        m_aboutPoll.stop();
        break;
    case AboutStep::AwaitMenu: {
        // Keeps polling until a visible QMenu is the active popup.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        QStringList entries;
        QAction* about = nullptr;
        // Every action's text is listed, including empty ones; the About entry is the first whose
        // text contains "About".
        for (QAction* action : menu->actions()) {
            entries.append(action->text());
            if (about == nullptr && action->text().contains(QLatin1String("About")))
                about = action;
        }
        Say(QStringLiteral("menu ") + entries.join(QLatin1Char('|')));
        // Without an About entry the flow ends here, and the menu is dismissed with Escape below.
        m_aboutStep = about != nullptr ? AboutStep::AwaitDialog : AboutStep::Idle;
        QPointer<QMenu> shown(menu);
        // Copied so that the posted action reads no member state.
        const bool byKey = m_aboutByKey;
        Later(this, [shown, about, byKey] {
            if (!shown)
                return;
            if (about == nullptr) {
                QTest::keyClick(shown, Qt::Key_Escape);
            } else if (byKey) {
                // The keys do not aim at the About action itself: Down moves the highlight one
                // step and Return triggers whichever entry is highlighted.
                QTest::keyClick(shown, Qt::Key_Down);
                QTest::keyClick(shown, Qt::Key_Return);
            } else {
                // Clicks the middle of the About action's rectangle within the menu.
                QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier,
                                  shown->actionGeometry(about).center());
            }
        });
        break;
    }
    case AboutStep::AwaitDialog: {
        // Waits for a visible modal QDialog that is not a QMessageBox, so a message box is never
        // taken for the About dialog.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || qobject_cast<QMessageBox*>(dialog) != nullptr || !dialog->isVisible())
            return;
        // The dialog also has to show its OK control; until it does, the next tick tries again.
        QWidget* ok = ShownControl(dialog, kOkId);
        if (ok == nullptr)
            return;
        Say(QStringLiteral("dialog ") + dialog->windowTitle());
        // Set before the click is posted, so the next tick stops the poll timer.
        m_aboutStep = AboutStep::Idle;
        QPointer<QWidget> button(ok);
        Later(this, [button] {
            if (button)
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
            // Reported even when the button vanished before the click.
            Say(QStringLiteral("about done"));
        });
        break;
    }
    }
}

} // namespace e2e
