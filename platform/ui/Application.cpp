/*
 * Keeps the caption name and the main window in file-level globals behind setter and getter
 * functions, and picks the owner of a new modal window from them. An empty name falls back to Qt's
 * own application name.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>

namespace ui {
namespace {

QString g_applicationName;
Window* g_mainWindow = nullptr;

} // namespace

void setApplicationName(const QString& name) {
    g_applicationName = name;
}

QString applicationName() {
    return g_applicationName.isEmpty() ? QCoreApplication::applicationName() : g_applicationName;
}

void setMainWindow(Window* window) {
    g_mainWindow = window;
}

Window* mainWindow() {
    return g_mainWindow;
}

// A modal window that is already open owns the new one, so the two stack; with neither a modal
// window nor a main window the answer is null.
QWidget* dialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return g_mainWindow ? g_mainWindow->widget() : nullptr;
}

} // namespace ui

#include <QPalette>

namespace ui {

QColor buttonFaceColor() {
    return QApplication::palette().color(QPalette::Button);
}

} // namespace ui
