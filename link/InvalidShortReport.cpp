#include "link/InvalidShortReport.h"

#include "platform/ui/BusyWork.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// A report is pending or shown. Set by the callback thread that posts it; cleared when the
// posted call has been dropped or has run, that is once its box is closed.
std::atomic<bool> g_reportBusy{false};

// The application object that reports are posted to; null once it has begun to go away. The
// callback thread posts only while holding the lock, so the object cannot end under it.
std::mutex g_applicationLock;
QCoreApplication* g_application = nullptr;

void ForgetApplication() {
    std::lock_guard guard(g_applicationLock);
    g_application = nullptr;
}

// Ends the report when the posted call goes, whether it ran or was dropped unrun with its
// application object.
struct ReportEnd {
    ReportEnd() = default;
    ReportEnd(const ReportEnd&) = delete;
    ReportEnd& operator=(const ReportEnd&) = delete;
    ~ReportEnd() { g_reportBusy = false; }
};

} // namespace

void PrepareInvalidShortReports() {
    QCoreApplication* application = QCoreApplication::instance();
    std::lock_guard guard(g_applicationLock);
    if (application == g_application)
        return;
    g_application = application;
    // Runs first thing as the application object is destroyed, before its posted calls are dropped.
    if (application)
        qAddPostRoutine(ForgetApplication);
}

void ReportInvalidShortMessage() {
    if (g_reportBusy.exchange(true))
        return;
    auto end = std::make_shared<ReportEnd>();
    std::lock_guard guard(g_applicationLock);
    // Without an application object there is nobody to tell.
    if (!g_application)
        return;
    QMetaObject::invokeMethod(
        g_application,
        [end = std::move(end)] {
            // Qt hands the call over under a lock of its own that ThreadSanitizer cannot see; taking
            // the lock the poster held makes what it wrote visible here in a way that it can.
            { std::lock_guard posted(g_applicationLock); }
            // Never as a modal box in the middle of a wait for the box or of a flash: after it.
            ui::runWhenNotBusy([end] { ui::messageBox(QString::fromLatin1(kInvalidShortMessageText)); });
        },
        Qt::QueuedConnection);
}
