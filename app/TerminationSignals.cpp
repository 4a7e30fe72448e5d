#include "app/TerminationSignals.h"

#include "platform/ui/OrderlyQuit.h"
#include "settings/PendingTemporaryFile.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler runs on whichever thread the signal meets and does only async-signal-safe work: the
// first signal is written into a pipe that the GUI thread watches. The pipe stays open for the
// whole life of the process, so that a signal during the exit never writes to a reused descriptor.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_endRequested{false};
std::atomic<bool> g_interrupted{false}; // a SIGTERM or SIGINT came

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

void EndAtOnce(int signal) {
    RemoveTemporaryFileNow();
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    // Delivered once this handler returns and the signal is no longer blocked.
    raise(signal);
}

void OnTerminationSignal(int signal) {
    const int savedErrno = errno;
    if (signal != SIGHUP && g_interrupted.exchange(true)) {
        EndAtOnce(signal);
    } else if (!g_endRequested.exchange(true)) {
        const char byte = static_cast<char>(signal);
        [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

bool InstallTerminationHandlers() {
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only use lock-free atomics");
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : kTerminationSignals)
        sigaddset(&action.sa_mask, signal);
    bool installed = true;
    for (const int signal : kTerminationSignals) {
        // A signal ignored from the start (nohup, a shell's background job) stays ignored.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        installed = sigaction(signal, &action, nullptr) == 0 && installed;
    }
    return installed;
}

TerminationSignalWatcher::TerminationSignalWatcher() {
    if (g_pipe[0] < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignalWatcher::Take);
}

TerminationSignalWatcher::~TerminationSignalWatcher() = default;

void TerminationSignalWatcher::Take() {
    char bytes[16];
    bool came = false;
    while (read(g_pipe[0], bytes, sizeof bytes) > 0)
        came = true;
    if (came)
        ui::requestOrderlyQuit();
}
