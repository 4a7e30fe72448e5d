/*
 * Traces one thread of a child process with ptrace. The constructor seizes the thread and
 * interrupts it into a stop, StopWhen resumes it from one system-call stop to the next until a
 * condition holds, EndsWhileHeld watches for the process ending while the thread stays stopped,
 * and Release detaches it. WaitForStop consumes only stop events, so exits remain for the parent's
 * own wait.
 */
#include "tests/e2e/TracedThread.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>

namespace e2e {

namespace {

// The next stop of the traced thread; false when it ended, which is left for the parent's own wait
// to see.
bool WaitForStop(pid_t thread, int& status) {
    for (;;) {
        siginfo_t info{};
        // WNOWAIT looks at the event without consuming it; __WALL lets the wait see a thread,
        // which is not an ordinary child.
        if (::waitid(P_PID, static_cast<id_t>(thread), &info, WEXITED | WSTOPPED | WNOWAIT | __WALL) != 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (info.si_code != CLD_TRAPPED && info.si_code != CLD_STOPPED)
            return false;
        if (::waitpid(thread, &status, __WALL) == thread)
            return WIFSTOPPED(status);
    }
}

} // namespace

TracedThread::TracedThread(pid_t thread) : m_thread(thread) {
    // PTRACE_O_TRACESYSGOOD marks system-call stops as SIGTRAP|0x80; seizing does not stop the
    // thread, hence the interrupt below.
    if (::ptrace(PTRACE_SEIZE, thread, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD)) != 0) {
        // EPERM means the system refuses this tracing.
        m_forbidden = errno == EPERM;
        m_error = std::string("ptrace cannot seize the thread: ") + std::strerror(errno);
        return;
    }
    m_traced = true;
    int status = 0;
    if (::ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0 || !WaitForStop(thread, status)) {
        m_error = "the thread did not stop";
        return;
    }
    m_stopped = true;
}

TracedThread::~TracedThread() {
    Release();
}

bool TracedThread::StopWhen(const std::function<bool()>& reached, std::chrono::milliseconds limit) {
    if (!m_stopped)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!reached()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        m_stopped = false;
        const long signal = m_pendingSignal;
        m_pendingSignal = 0;
        if (::ptrace(PTRACE_SYSCALL, m_thread, nullptr, reinterpret_cast<void*>(signal)) != 0)
            return false;
        int status = 0;
        if (!WaitForStop(m_thread, status)) {
            m_traced = false; // the process ended
            return false;
        }
        m_stopped = true;
        const int stopSignal = WSTOPSIG(status);
        const bool syscallStop = stopSignal == (SIGTRAP | 0x80);
        // Event stops, such as the one after PTRACE_INTERRUPT, carry the event in bits 16 and up;
        // only a signal-delivery stop leaves a signal, which must be passed on at the next resume
        // or it would be lost.
        const bool eventStop = (status >> 16) != 0;
        m_pendingSignal = syscallStop || eventStop ? 0 : stopSignal;
    }
    return true;
}

bool TracedThread::EndsWhileHeld(std::chrono::milliseconds limit) {
    if (!m_stopped)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The held thread reports nothing more until the process ends: a fatal signal kills it too.
        siginfo_t info{};
        // With WNOHANG, waitid returns 0 with si_pid 0 when nothing has happened yet, hence the
        // si_pid check.
        const int found = ::waitid(P_PID, static_cast<id_t>(m_thread), &info, WEXITED | WNOHANG | WNOWAIT | __WALL);
        if (found == 0 && info.si_pid == m_thread &&
            (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)) {
            m_traced = false;
            m_stopped = false;
            return true;
        }
        if (found != 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void TracedThread::Release() {
    int status = 0;
    // PTRACE_DETACH needs a stopped tracee, so a running one is interrupted and waited for first.
    if (m_traced && !m_stopped && ::ptrace(PTRACE_INTERRUPT, m_thread, nullptr, nullptr) == 0)
        m_stopped = WaitForStop(m_thread, status);
    if (m_traced && m_stopped)
        ::ptrace(PTRACE_DETACH, m_thread, nullptr,
                 reinterpret_cast<void*>(static_cast<long>(m_pendingSignal)));
    m_traced = false;
    m_stopped = false;
}

} // namespace e2e
