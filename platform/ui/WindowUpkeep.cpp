#include "platform/ui/WindowUpkeep.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QThread>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace ui {
namespace {

int g_inputBlocked = 0;

constexpr QEventLoop::ProcessEventsFlags kUpkeepOnly =
    QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers;

bool onGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

bool isUserInput(const QEvent& event) {
    switch (event.type()) {
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    case QEvent::Enter: // only where the pointer is, so that hovering is right afterwards
        return false;
    default:
        return dynamic_cast<const QInputEvent*>(&event) != nullptr;
    }
}

// Drops what the user does while input is blocked; installed only for the time events are handled
// here, so that a message box the work shows can be answered.
class InputDrop : public QObject {
public:
    InputDrop() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken, as a focused control takes a key it wants, so that no shortcut is tried; the
            // key press that follows is dropped below.
            event->accept();
            return true;
        case QEvent::Shortcut:
            return true;
        default:
            break;
        }
        if (!event->spontaneous() || !isUserInput(*event))
            return false;
        event->ignore(); // a close request that is not accepted leaves the window open
        return true;
    }
};

// Wakes the GUI thread's event dispatcher at the end of the wait: timers, which would do it, are
// left out of the wait.
class DeadlineWaker {
public:
    DeadlineWaker(QAbstractEventDispatcher* dispatcher, std::chrono::steady_clock::time_point deadline)
        : m_thread([this, dispatcher, deadline] {
              std::unique_lock lock(m_mutex);
              if (!m_changed.wait_until(lock, deadline, [this] { return m_over; }))
                  dispatcher->wakeUp();
          }) {}
    ~DeadlineWaker() {
        {
            std::lock_guard guard(m_mutex);
            m_over = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }
    DeadlineWaker(const DeadlineWaker&) = delete;
    DeadlineWaker& operator=(const DeadlineWaker&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_over = false;
    std::thread m_thread; // last: it uses the members above
};

// What holds while events are handled inside a wait: the work is busy, and blocked input is taken
// and dropped (otherwise it waits in the window system's queue).
class UpkeepScope {
public:
    UpkeepScope() {
        if (g_inputBlocked > 0)
            m_drop.emplace();
    }
    QEventLoop::ProcessEventsFlags Flags() const {
        return m_drop ? kUpkeepOnly : kUpkeepOnly | QEventLoop::ExcludeUserInputEvents;
    }

private:
    BusyMark m_busy;
    std::optional<InputDrop> m_drop;
};

} // namespace

void waitKeepingWindowsAlive(std::chrono::milliseconds duration) {
    QAbstractEventDispatcher* dispatcher = onGuiThread() ? QCoreApplication::eventDispatcher() : nullptr;
    if (dispatcher == nullptr) {
        std::this_thread::sleep_for(duration);
        return;
    }
    const UpkeepScope upkeep;
    const auto deadline = std::chrono::steady_clock::now() + duration;
    const DeadlineWaker waker(dispatcher, deadline);
    while (std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(upkeep.Flags() | QEventLoop::WaitForMoreEvents);
}

void keepWindowsAlive() {
    if (!onGuiThread())
        return;
    const UpkeepScope upkeep;
    QCoreApplication::processEvents(upkeep.Flags());
}

InputBlockedWork::InputBlockedWork() {
    ++g_inputBlocked;
}

InputBlockedWork::~InputBlockedWork() {
    --g_inputBlocked;
}

} // namespace ui
