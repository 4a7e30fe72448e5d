#pragma once

#include <QString>

class QWidget;

namespace ui {

class Window;

// The name that captions message boxes.
void setApplicationName(const QString& name);
QString applicationName();

// The application's main window (the old platform's main window of the thread); null when
// none is set.
void setMainWindow(Window* window);
Window* mainWindow();

// The widget that owns a new modal window: the active modal window, else the main window's.
QWidget* dialogOwner();

} // namespace ui

#include <QColor>

namespace ui {

// The face colour of push buttons in the current theme.
QColor buttonFaceColor();

} // namespace ui
