#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>

namespace e2e {

// Holds one thread of a child process at a chosen point of its work, so that a test can act on the
// process exactly then, without any hook in the program: the thread is traced (ptrace) from system
// call to system call until a condition holds, and stays stopped there until released. The other
// threads of the process run on. The thread is let go when this object goes, at the latest.
class TracedThread {
public:
    explicit TracedThread(pid_t thread);
    ~TracedThread();
    TracedThread(const TracedThread&) = delete;
    TracedThread& operator=(const TracedThread&) = delete;

    // Empty when the thread is traced, else why not.
    const std::string& Error() const { return m_error; }
    // The system lets this process trace no other (Yama's ptrace_scope, a container's policy).
    bool Forbidden() const { return m_forbidden; }
    // Lets the thread run, stopping it at every system call's entry and exit to ask `reached`, until
    // it answers true (the thread then stays stopped) or `limit` has passed. True when it reached.
    bool StopWhen(const std::function<bool()>& reached, std::chrono::milliseconds limit);
    // Keeps the thread stopped and waits up to `limit` for its process to end (a signal whose
    // default action ends it, a kill). True when it ended while the thread was held; the exit
    // status is left for the parent's own wait.
    bool EndsWhileHeld(std::chrono::milliseconds limit);
    // Lets the thread go on, untraced. Signals sent meanwhile are then delivered as usual.
    void Release();

private:
    pid_t m_thread;
    bool m_traced = false;
    bool m_stopped = false;
    bool m_forbidden = false;
    int m_pendingSignal = 0; // a signal the thread met while traced goes on to it
    std::string m_error;
};

} // namespace e2e
