/*
 * Filters Show events for the whole application to record each message box once as a guarded
 * pointer. It counts every box shown and keeps the most open at once. A 20 ms timer reports "no
 * box" after await-no-box. A box is tagged with a property once reported, so it says "message
 * TEXT" only once, however it was held or answered.
 */
#include "tests/e2e/driver/BoxCommands.h"
#include "tests/e2e/driver/DriverReport.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>

namespace e2e {

namespace {

// Set on the box itself, so the mark dies with it.
constexpr const char* kReportedProperty = "zerbDriverReported";
constexpr int kPollMilliseconds = 20;

} // namespace

BoxCommands::BoxCommands() {
    // Installed on qApp, so boxes from any window pass through the filter.
    qApp->installEventFilter(this);
    connect(&m_poll, &QTimer::timeout, this, &BoxCommands::Poll);
    m_poll.start(kPollMilliseconds);
}

bool BoxCommands::Take(const QString& command) {
    if (command == QLatin1String("hold-boxes")) {
        m_holding = true;
        Say(QStringLiteral("holding boxes"));
    } else if (command == QLatin1String("answer-boxes")) {
        m_holding = false;
        Say(QStringLiteral("answering boxes"));
    } else if (command == QLatin1String("box-count")) {
        Say(QStringLiteral("boxes open %1 most %2 shown %3")
                .arg(OpenNow())
                .arg(m_mostOpen)
                .arg(m_shownCount));
    } else if (command == QLatin1String("await-no-box")) {
        m_awaitingNoBox = true;
    } else {
        return false;
    }
    return true;
}

bool BoxCommands::ReportOnce(QMessageBox* box) {
    // A box already tagged is not said again.
    if (box->property(kReportedProperty).toBool())
        return false;
    box->setProperty(kReportedProperty, true);
    Say(QStringLiteral("message ") + box->text());
    return true;
}

// A box's Show comes before its own event loop runs, so a box opened from inside another box's
// loop is counted over it.
bool BoxCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        // A box shown again after being hidden is still in m_shown and is not counted twice.
        if (box != nullptr && std::find(m_shown.begin(), m_shown.end(), box) == m_shown.end()) {
            m_shown.emplace_back(box);
            ++m_shownCount;
            // OpenNow counts this box too, so a box shown over an open one gives at least 2.
            m_mostOpen = std::max(m_mostOpen, OpenNow());
            if (m_holding)
                ReportOnce(box);
        }
    }
    return QObject::eventFilter(watched, event);
}

int BoxCommands::OpenNow() {
    // Deleted or hidden boxes are dropped here, so the count is of visible boxes only.
    std::erase_if(m_shown,
                  [](const QPointer<QMessageBox>& box) { return box.isNull() || !box->isVisible(); });
    return static_cast<int>(m_shown.size());
}

void BoxCommands::Poll() {
    // Checked every 20 ms, and said once per await-no-box.
    if (m_awaitingNoBox && OpenNow() == 0) {
        m_awaitingNoBox = false;
        Say(QStringLiteral("no box"));
    }
}

} // namespace e2e
