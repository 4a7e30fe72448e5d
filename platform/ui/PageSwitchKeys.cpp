#include "platform/ui/PageSwitchKeys.h"

#include "platform/ui/SheetWidget.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ui {
namespace {

// +1 for a key that shows the next page, -1 for one that shows the previous page, else 0.
int StepOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        return modifiers == Qt::ControlModifier ? 1 : modifiers == ctrlShift ? -1 : 0;
    case Qt::Key_Backtab:
        return modifiers == ctrlShift || modifiers == Qt::ControlModifier ? -1 : 0;
    case Qt::Key_PageDown:
        return modifiers == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_PageUp:
        return modifiers == Qt::ControlModifier ? -1 : 0;
    default:
        return 0;
    }
}

} // namespace

void PageSwitchKeys::Install() {
    static QPointer<PageSwitchKeys> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new PageSwitchKeys(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

// A key goes first to the focused control; the sheet nearest to it in its own window switches.
bool PageSwitchKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const int step = StepOf(*static_cast<QKeyEvent*>(event));
    if (step == 0)
        return false;
    for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
        if (auto* sheet = qobject_cast<SheetWidget*>(widget)) {
            sheet->ShowNeighbourPage(step);
            return true;
        }
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace ui
