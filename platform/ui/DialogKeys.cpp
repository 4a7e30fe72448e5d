/*
 * Recognises the keys a dialog window handles itself, and finds and tidies its default push
 * button. Enter and Shift+F10 are matched with the keypad flag ignored. A context menu request is
 * sent to the window's native handle. The default button is looked up by the id of the template's
 * first DefPushButton, and every other button drawn as default is cleared, recursing through the
 * window's own controls.
 */
#include "platform/ui/DialogKeys.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

namespace ui {
namespace {

// Keypad Enter carries the keypad flag; masking it lets Return and keypad Enter both compare equal
// to no modifier.
Qt::KeyboardModifiers ModifiersBesidesKeypad(const QKeyEvent& event) {
    return event.modifiers() & ~Qt::KeypadModifier;
}

// Only the window's own controls: a window it owns (a dialog it opened) may be going away.
void ClearDefaultExcept(const QWidget* parent, const QWidget* focus) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button && button->isDefault() && button != focus)
            button->setDefault(false);
        ClearDefaultExcept(widget, focus);
    }
}

} // namespace

bool IsEnterKey(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           ModifiersBesidesKeypad(event) == Qt::NoModifier;
}

bool IsContextMenuKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F10 && ModifiersBesidesKeypad(event) == Qt::ShiftModifier;
}

void RequestContextMenu(QWidget* window) {
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!handle)
        return;
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QCoreApplication::sendEvent(handle, &request);
}

QPushButton* TemplateDefaultButton(const Window& window) {
    // Only the first DefPushButton in the template counts; the result is also null when its id has
    // no widget or that widget is not a push button.
    for (const ControlTemplate& control : window.Template().controls)
        if (control.kind == ControlKind::DefPushButton)
            return qobject_cast<QPushButton*>(window.GetDlgItem(control.id));
    return nullptr;
}

void ShowOnlyFocusedButtonAsDefault(QWidget* window) {
    ClearDefaultExcept(window, QApplication::focusWidget());
}

} // namespace ui
