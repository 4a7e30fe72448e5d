/*
 * Adds two kinds of reports that rest on an event filter that only watches. Run either marks one
 * control of the main window with a dynamic property and filters that control's events, or
 * installs the filter on the whole application so that message boxes are seen. eventFilter then
 * stamps each change or show with the monotonic clock in nanoseconds. It always returns false, so
 * the program still gets every event.
 */
#include "tests/e2e/driver/WatchCommands.h"
#include "tests/e2e/driver/DriverReport.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWidget>

#include <time.h>

namespace e2e {

namespace {

constexpr const char* kControlIdProperty = "ctrlId";
// Marker that lets eventFilter tell watched controls apart from the other objects whose events
// pass through the application-wide filter.
constexpr const char* kWatchedProperty = "zerbDriverWatched";

QString Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds are scaled to nanoseconds in 64 bits before the nanoseconds are added. For example,
    // 12 s and 500 ns gives 12000000500.
    return QString::number(static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec);
}

QWidget* ShownControl(QWidget* window, int id) {
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->property(kControlIdProperty).toInt() == id && control->isVisible())
            return control;
    return nullptr;
}

} // namespace

bool WatchCommands::Run(const QString& command, QWidget* mainWindow) {
    if (command.startsWith(QLatin1String("watch ")) && mainWindow != nullptr) {
        // The text after "watch " is the id; a non-number gives 0.
        const int id = command.mid(6).toInt();
        if (QWidget* control = ShownControl(mainWindow, id)) {
            control->setProperty(kWatchedProperty, true);
            control->installEventFilter(this);
            Say(QStringLiteral("watching %1").arg(id));
        } else {
            Say(QStringLiteral("no control %1").arg(id));
        }
        // The command counts as handled even when the control was not found.
        return true;
    }
    if (command == QLatin1String("hold-messages")) {
        // The application-wide filter is installed only once, so repeating hold-messages does not
        // double the reports.
        if (!m_holdMessages)
            QApplication::instance()->installEventFilter(this);
        m_holdMessages = true;
        Say(QStringLiteral("holding messages"));
        return true;
    }
    return false;
}

bool WatchCommands::eventFilter(QObject* watched, QEvent* event) {
    // EnabledChange arrives after the state has changed, so isEnabled already gives the new state.
    if (event->type() == QEvent::EnabledChange && watched->property(kWatchedProperty).toBool()) {
        auto* control = static_cast<QWidget*>(watched);
        Say(QStringLiteral("%1 %2 %3")
                .arg(control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                .arg(control->property(kControlIdProperty).toInt())
                .arg(Now()));
    } else if (event->type() == QEvent::Show && m_holdMessages) {
        // Any QMessageBox that shows while messages are held is reported with its text.
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            Say(QStringLiteral("message-shown %1 %2").arg(Now(), box->text()));
    }
    // Returning false passes every event on unchanged.
    return false;
}

} // namespace e2e
