/*
 * Run handles the mouseclick, filename and caption commands. mouseclick schedules a synthetic left
 * click from the event loop. filename stores a name, and Poll, called repeatedly by the owner,
 * types it into the name field once a visible modal file dialog shows. Key and mouse events go
 * straight to the widget through sendEvent.
 */
#include "tests/e2e/driver/FileCommands.h"
#include "tests/e2e/driver/DriverReport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace e2e {

namespace {

constexpr const char* kControlIdProperty = "ctrlId";

// The first visible widget tagged with this id; a widget without the property reads as 0.
QWidget* ShownControl(QWidget* window, int id) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->property(kControlIdProperty).toInt() == id && control->isVisible())
            return control;
    return nullptr;
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

void MouseClick(QWidget* target) {
    // The centre of the control in its own coordinates, with the same point on the screen for the
    // global position.
    const QPointF place = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(place);
    QMouseEvent press(QEvent::MouseButtonPress, place, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, place, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// As typed on a keyboard: whatever the field held is selected and replaced, one key a character.
void TypeInto(QLineEdit* field, const QString& text) {
    // Ctrl+A selects whatever the field held, so the first character typed replaces it.
    SendKey(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text)
        SendKey(field, 0, Qt::NoModifier, QString(character));
    SendKey(field, Qt::Key_Return, Qt::NoModifier);
}

} // namespace

bool FileCommands::Run(const QString& command, QWidget* mainWindow) {
    if (command.startsWith(QLatin1String("mouseclick ")) && mainWindow != nullptr) {
        // mid(11) skips "mouseclick ": mouseclick 1042 gives 1042, and text that is no number
        // gives 0.
        const int id = command.mid(11).toInt();
        QWidget* control = ShownControl(mainWindow, id);
        if (control == nullptr) {
            Say(QStringLiteral("no control %1").arg(id));
            return true;
        }
        // From the event loop, since the handler may run a modal loop of its own.
        QTimer::singleShot(0, control, [control, id] {
            MouseClick(control);
            Say(QStringLiteral("mouseclicked %1").arg(id));
        });
        return true;
    }
    if (command.startsWith(QLatin1String("filename\t"))) {
        // mid(9) skips "filename" and its tab; only the tab separates, so the path may hold
        // spaces.
        m_pendingName = command.mid(9);
        m_namePending = true;
        return true;
    }
    if (command == QLatin1String("caption") && mainWindow != nullptr) {
        Say(QStringLiteral("caption ") + mainWindow->windowTitle());
        return true;
    }
    return false;
}

void FileCommands::Poll() {
    if (!m_namePending)
        return;
    // Until a visible file dialog is the active modal widget, the name stays pending and the next
    // Poll tries again.
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
        return;
    // When the dialog has no visible field by this name, the name stays pending and the next Poll
    // tries again.
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (field == nullptr || !field->isVisible())
        return;
    // Cleared before the typing is scheduled, so a later Poll does not type the name twice.
    m_namePending = false;
    const QString name = m_pendingName;
    // Typed from the event loop, since Enter may make the dialog run code of its own.
    QTimer::singleShot(0, field, [field, name] {
        TypeInto(field, name);
        Say(QStringLiteral("typed ") + name);
    });
}

} // namespace e2e
