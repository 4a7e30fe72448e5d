/*
 * Runs the traffic tool as a child process and talks to it line by line. Start forks and execs it
 * with one pipe as its standard input and another as its standard output, then waits for its
 * "ready" report. Send writes command lines, WaitFor scans the lines read from a cursor onward,
 * and Count pairs the two. The destructor closes the tool's input and waits up to 10 s before
 * killing it.
 */
#include "tests/e2e/TrafficProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef ZERB_TRAFFIC_PATH
#error "ZERB_TRAFFIC_PATH must name the zerb20-traffic executable"
#endif

namespace e2e {

std::string TrafficProcess::Start(const std::string& name, const std::string& port, int idlePorts,
                                  std::chrono::milliseconds limit) {
    std::vector<std::string> args{ZERB_TRAFFIC_PATH,        "--name", name, "--beside", port, "--idle-ports",
                                  std::to_string(idlePorts)};
    // The argument and pointer arrays are built before fork, since the child may only make
    // async-signal-safe calls; the pointers point into args, which stays alive until exec.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int toTool[2];
    int fromTool[2];
    // O_CLOEXEC keeps every pipe end out of the tool; the two that dup2 copies onto its standard
    // input and output lose the flag and so survive exec.
    if (::pipe2(toTool, O_CLOEXEC) != 0)
        return "cannot make a pipe";
    if (::pipe2(fromTool, O_CLOEXEC) != 0) {
        ::close(toTool[0]);
        ::close(toTool[1]);
        return "cannot make a pipe";
    }
    // A command sent after the tool ended must fail the test, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (const int fd : {toTool[0], toTool[1], fromTool[0], fromTool[1]})
            ::close(fd);
        return "cannot fork";
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the test process died before prctl, no death signal would ever come; the child then
        // has another parent than the one recorded, and it exits.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(toTool[0], STDIN_FILENO);
        ::dup2(fromTool[1], STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toTool[0]);
    ::close(fromTool[1]);
    m_pid = pid;
    m_toTool = toTool[1];
    m_fromTool.Adopt(fromTool[0]);
    // Empty when no line beginning with ready came within limit, or when the tool's output closed
    // first.
    if (WaitFor("ready", limit).empty())
        return "zerb20-traffic did not report ready; it said:\n" + ReportText();
    return {};
}

TrafficProcess::~TrafficProcess() {
    if (m_toTool >= 0)
        ::close(m_toTool);
    if (m_pid <= 0)
        return;
    // Its standard input closed, it closes its JACK client and ends; on a loaded machine that can
    // take a while, and a client killed outright holds a synchronous server's cycle.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // waitpid returns 0 while the tool runs, and its pid or -1 once it has ended or cannot be
    // waited for; checked every 10 ms.
    while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void TrafficProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (m_toTool >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_toTool, line.data(), line.size());
}

std::string TrafficProcess::WaitFor(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // m_seen is the index of the first line not yet scanned, so each line answers at most one
        // WaitFor, and a line passed over without matching is not looked at again.
        for (; m_seen < m_fromTool.Lines().size(); ++m_seen) {
            const std::string& line = m_fromTool.Lines()[m_seen];
            if (line.rfind(prefix, 0) == 0) {
                ++m_seen;
                return line;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Lines already read are scanned before this check, so a report that came just before the
        // output closed is still returned.
        if (left.count() <= 0 || !m_fromTool.IsOpen())
            return {};
        m_fromTool.ReadFor(left);
    }
}

long long TrafficProcess::Count(const std::string& kind, std::chrono::milliseconds limit) {
    Send("count " + kind);
    // The trailing space keeps kind note from matching a report such as count noteoff 5.
    const std::string report = WaitFor("count " + kind + " ", limit);
    // The number is the last word: count note 12 gives 12.
    return report.empty() ? -1 : std::stoll(report.substr(report.rfind(' ') + 1));
}

std::string TrafficProcess::ReportText() const {
    std::string text;
    for (const std::string& line : m_fromTool.Lines())
        text += line + "\n";
    return text;
}

} // namespace e2e
