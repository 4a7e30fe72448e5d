/*
 * Runs zerb20-sim as a child process whose standard output is a pipe to this process. Start forks
 * and execs it, records its pid in a fixed table that KillAll reads, and reads the pipe until the
 * simulator prints "ready", keeping whatever followed in m_output. Reap, used by Stop, WaitForExit
 * and Finish, polls for the exit, drains what is left in the pipe and closes it. Finish first
 * reads the pipe to its end, then splits the output into lines.
 */
#include "tests/e2e/SimProcess.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef ZERB_SIM_PATH
#error "ZERB_SIM_PATH must name the zerb20-sim executable"
#endif

namespace e2e {

namespace {

// Pids of running simulators, 0 for a free slot; they are atomics so that KillAll can read them
// from the watchdog without a lock.
constexpr int kMaxSims = 16;
std::atomic<pid_t> g_running[kMaxSims];

void Register(pid_t pid) {
    for (auto& slot : g_running) {
        pid_t none = 0;
        // Claims the first free slot: the exchange succeeds only where the slot still holds 0.
        if (slot.compare_exchange_strong(none, pid))
            return;
    }
}

void Unregister(pid_t pid) {
    for (auto& slot : g_running) {
        // Frees only the slot that holds exactly this pid.
        pid_t expected = pid;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

} // namespace

void SimProcess::KillAll() {
    for (auto& slot : g_running) {
        const pid_t pid = slot.load();
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
}

std::string SimProcess::Start(const std::string& name, const std::vector<std::string>& options,
                              std::chrono::milliseconds limit) {
    // A simulator this object already runs is ended and reaped first, so one object never holds
    // two children.
    Stop();
    std::vector<std::string> args{ZERB_SIM_PATH, "--name", name};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the executed simulator; its stdout comes from the
    // dup2 below, which clears that flag on the copy.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return "cannot make a pipe";
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return "cannot fork";
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the death signal was set, and then nothing would kill
        // this child, so it leaves.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    m_pid = pid;
    m_stdout = pipeFds[0];
    Register(pid);

    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (said.find("ready\n") == std::string::npos) {
        // Each pass recomputes what is left of `limit`, so interrupted polls and partial reads do
        // not extend the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return "zerb20-sim did not report ready within " + std::to_string(limit.count()) + " ms";
        pollfd poller{m_stdout, POLLIN, 0};
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[256];
        const ssize_t got = ::read(m_stdout, buffer, sizeof buffer);
        // End of file means the simulator closed its stdout before saying ready; it is reaped so
        // that no zombie remains.
        if (got <= 0) {
            Reap(std::chrono::seconds(1));
            return "zerb20-sim ended before it was ready (output: '" + said + "')";
        }
        said.append(buffer, static_cast<std::size_t>(got));
    }
    // 6 is the length of "ready\n": from "x\nready\nab", m_output keeps "ab".
    m_output = said.substr(said.find("ready\n") + 6);
    return {};
}

SimProcess::~SimProcess() {
    Stop();
}

bool SimProcess::Reap(std::chrono::milliseconds limit) {
    if (m_pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        // ECHILD: there is no such child left to wait for, so it counts as reaped.
        if (done == m_pid || (done < 0 && errno == ECHILD)) {
            Unregister(m_pid);
            m_pid = -1;
            // The remaining output is read before the pipe is closed, so Output is whole once the
            // process has ended.
            if (m_stdout >= 0)
                TakeOutput();
            if (m_stdout >= 0)
                ::close(m_stdout);
            m_stdout = -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The simulator has ended: what it wrote is all in the pipe.
void SimProcess::TakeOutput() {
    char buffer[1024];
    for (;;) {
        pollfd poller{m_stdout, POLLIN, 0};
        // A zero timeout: the writer has ended, so an empty pipe or end of file stops the loop.
        if (::poll(&poller, 1, 0) <= 0)
            return;
        const ssize_t got = ::read(m_stdout, buffer, sizeof buffer);
        if (got <= 0)
            return;
        m_output.append(buffer, static_cast<std::size_t>(got));
    }
}

bool SimProcess::WaitForExit(std::chrono::milliseconds limit) {
    return Reap(limit);
}

std::vector<std::string> SimProcess::Finish() {
    if (m_pid <= 0)
        return {};
    ::kill(m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd poller{m_stdout, POLLIN, 0};
        // Past the deadline `left` is negative; clamped to 0, the poll returns at once and the
        // loop ends.
        const int ready = ::poll(&poller, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[1024];
        // A timeout, end of file or a failed read all end the reading; Stop then reaps the
        // process, which has already had SIGTERM.
        const ssize_t got = ready > 0 ? ::read(m_stdout, buffer, sizeof buffer) : 0;
        if (got <= 0)
            break;
        m_output.append(buffer, static_cast<std::size_t>(got));
    }
    Stop();
    std::vector<std::string> lines;
    // Only lines ended by a newline are kept: "a\nb\nc" gives "a" and "b".
    for (std::size_t start = 0, end = m_output.find('\n'); end != std::string::npos;
         start = end + 1, end = m_output.find('\n', start))
        lines.push_back(m_output.substr(start, end - start));
    m_output.clear();
    return lines;
}

void SimProcess::Stop() {
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Three seconds for SIGTERM, then SIGKILL and five seconds more.
    if (Reap(std::chrono::seconds(3)))
        return;
    ::kill(m_pid, SIGKILL);
    Reap(std::chrono::seconds(5));
}

} // namespace e2e
