#include "platform/ui/BusyWork.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <deque>
#include <utility>

namespace ui {
namespace {

int g_depth = 0;
std::deque<std::function<void()>> g_waiting;

void runWaiting() {
    // A call may start work of its own, which holds back the ones after it.
    while (!g_waiting.empty() && g_depth == 0) {
        std::function<void()> call = std::move(g_waiting.front());
        g_waiting.pop_front();
        call();
    }
}

} // namespace

BusyMark::BusyMark() {
    ++g_depth;
}

BusyMark::~BusyMark() {
    if (--g_depth > 0 || g_waiting.empty())
        return;
    // Not from here: the work's caller goes on first, as if the calls had come after it.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { runWaiting(); }, Qt::QueuedConnection);
}

bool isBusy() {
    return g_depth > 0;
}

void runWhenNotBusy(std::function<void()> call) {
    if (g_depth == 0 && g_waiting.empty()) {
        call();
        return;
    }
    g_waiting.push_back(std::move(call));
    if (g_depth == 0)
        runWaiting();
}

} // namespace ui
