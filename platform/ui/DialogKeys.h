#pragma once

class QKeyEvent;
class QPushButton;
class QWidget;

namespace ui {

class Window;

// Enter and Return, also from the keypad, without other modifiers.
bool IsEnterKey(const QKeyEvent& event);

// Shift+F10: the keyboard's other way to the context menu, besides the Menu key.
bool IsContextMenuKey(const QKeyEvent& event);

// Asks the window for the context menu as the window system does for the Menu key: the window
// hands the request to the focused control, which passes it on when it has no menu of its own.
void RequestContextMenu(QWidget* window);

// The push button the window's template makes its default; null without one.
QPushButton* TemplateDefaultButton(const Window& window);

// Qt takes a push button as the default of a window whose template names none and draws it so,
// though Enter does not press it there; only the focused push button, which Enter presses, may look
// like the default.
void ShowOnlyFocusedButtonAsDefault(QWidget* window);

} // namespace ui
