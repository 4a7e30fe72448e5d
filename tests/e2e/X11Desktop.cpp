/*
 * Builds a private X desktop. StartServer runs Xvfb with -displayfd and reads the display number
 * it writes to a pipe. Start then spawns the window manager and the probe with DISPLAY, HOME and
 * the XDG folders pointing at the test's home, and talks to the probe over two pipes: Send writes
 * a command line, and WaitFor scans its reports from a cursor onward. ReportText adds the three
 * log files. The destructor ends the probe, the manager and the server in that order, each with
 * SIGTERM, then SIGKILL after 5 s.
 */
#include "tests/e2e/X11Desktop.h"
#include "tests/support/ChildEnvironment.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef ZERB_X11PROBE_PATH
#error "ZERB_X11PROBE_PATH must name the zerb20-x11probe executable"
#endif

namespace e2e {

namespace {

constexpr const char* kServer = "Xvfb";
// The descriptor on which the server writes its display number.
constexpr int kDisplayFd = 3;

std::string InPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // Without PATH only /usr/bin and /bin are searched.
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        // Empty entries are skipped, and the first executable match wins: PATH
        // /usr/local/bin::/usr/bin with Xvfb only in /usr/bin gives /usr/bin/Xvfb.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts `argv` with `environment`; its standard input and output are `in` and `out` (-1: the
// null device and the log), standard error goes to `log`, and `extra` (if any) becomes
// descriptor kDisplayFd. -1 when it cannot be started.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment, const std::string& log,
            int in = -1, int out = -1, int extra = -1) {
    // Appending, so a later run in the same home adds to the log; both descriptors are opened
    // before fork and closed in the parent afterwards.
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    // The pointer arrays are built before fork, since the child may only make async-signal-safe
    // calls.
    std::vector<char*> envp = testsupport::ExecPointers(environment);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Had the test process died before prctl, the death signal would never come; the child's
        // parent then differs from the one recorded, and it exits.
        if (::getppid() != parent)
            ::_exit(127);
        // The test process may block or ignore signals (its link's threads, a launcher's pipe);
        // the desktop must end on SIGTERM as it would under a session.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
            ::signal(signal, SIG_DFL);
        // An empty mask unblocks every signal, since exec keeps the blocked set.
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(in >= 0 ? in : nullFd, STDIN_FILENO);
        ::dup2(out >= 0 ? out : logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        // dup2 of a descriptor onto itself leaves FD_CLOEXEC set, so when the pipe end already is
        // descriptor 3 the flag is cleared by hand; a copy made by dup2 never carries it.
        if (extra == kDisplayFd)
            ::fcntl(extra, F_SETFD, 0);
        else if (extra >= 0)
            ::dup2(extra, kDisplayFd);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::close(logFd);
    ::close(nullFd);
    // -1 only when fork failed; a child whose exec fails exits with 127 instead.
    return pid;
}

// Ends a child: SIGTERM, and SIGKILL if it has not ended within a while.
void End(pid_t& pid) {
    // Not started or already ended; setting pid to -1 at the end makes a second call do nothing.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = -1;
}

// Empty text when the file cannot be read.
std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

std::string X11Desktop::Missing(const std::string& windowManager) {
    // The first program not found in PATH is named.
    for (const std::string& program : {std::string(kServer), windowManager})
        if (InPath(program).empty())
            return program + " is not installed (scripts/test installs it with the test packages)";
    return {};
}

std::string X11Desktop::Start(const std::string& windowManager, const std::string& home,
                              std::chrono::milliseconds limit) {
    // The server's wait gets the whole limit, and the probe's waits share what is left of this
    // deadline.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    m_logFolder = home;
    if (std::string why = StartServer(home + "/server.log", limit); !why.empty())
        return why;
    const std::vector<std::string> desktop = testsupport::EnvironmentWith({{"DISPLAY", m_display},
                                                                          {"HOME", home},
                                                                          {"XDG_CONFIG_HOME", home + "/config"},
                                                                          {"XDG_CACHE_HOME", home + "/cache"},
                                                                          {"XDG_DATA_HOME", home + "/data"}});
    // No session manager to register with.
    const std::vector<std::string> managerArgs{InPath(windowManager), "--sm-disable"};
    // Its standard input is the null device, and its output goes to manager.log.
    m_manager = Spawn(managerArgs, desktop, home + "/manager.log");

    int toProbe[2];
    int fromProbe[2];
    if (::pipe2(toProbe, O_CLOEXEC) != 0)
        return "cannot make a pipe";
    if (::pipe2(fromProbe, O_CLOEXEC) != 0) {
        ::close(toProbe[0]);
        ::close(toProbe[1]);
        return "cannot make a pipe";
    }
    // A command sent after the probe ended must fail the test, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // The parent closes the probe's ends of both pipes, so each side sees end of file once the
    // other closes: the probe when m_toProbe closes, WaitFor when the probe exits.
    m_probe = Spawn({ZERB_X11PROBE_PATH}, desktop, home + "/probe.log", toProbe[0], fromProbe[1]);
    ::close(toProbe[0]);
    ::close(fromProbe[1]);
    m_toProbe = toProbe[1];
    m_fromProbe.Adopt(fromProbe[0]);
    // Can be zero or negative once the deadline has passed.
    const auto left = [&deadline] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    if (WaitFor("ready", left()).empty())
        return "zerb20-x11probe did not start:\n" + ReportText();
    // Clamped at zero: 3200 ms left sends await-wm 3200.
    Send("await-wm " + std::to_string(std::max<long long>(0, left().count())));
    // One second over the probe's own wait, so an answer it gives at its deadline still arrives.
    if (WaitFor("wm ", left() + std::chrono::seconds(1)).empty())
        return windowManager + " did not come up on " + m_display + ":\n" + ReportText();
    return {};
}

std::string X11Desktop::StartServer(const std::string& log, std::chrono::milliseconds limit) {
    int number[2];
    if (::pipe2(number, O_CLOEXEC) != 0)
        return "cannot make a pipe";
    // Xvfb picks a free display and writes its number on descriptor 3, which Spawn makes of
    // number[1]; -noreset keeps it from resetting when its last client leaves.
    m_server = Spawn({InPath(kServer), "-displayfd", std::to_string(kDisplayFd), "-screen", "0", "1280x1024x24",
                      "-nolisten", "tcp", "-noreset"},
                     testsupport::EnvironmentWith({}), log, -1, -1, number[1]);
    ::close(number[1]);
    // The server writes its display number, then a line break, once it accepts connections.
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Reads up to 16 bytes at a time until a line break shows; stops on timeout, poll failure,
    // read error or end of file.
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{number[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[16];
        const ssize_t got = ::read(number[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(number[0]);
    // No line break means no usable number, and the server's log tells why.
    if (text.find('\n') == std::string::npos)
        return std::string(kServer) + " did not start:\n" + FileText(log);
    // The number, then its colon: GCC 12 at -O3 takes `":" + std::string&&` (and assigning
    // ":" here) for an overlapping copy.
    m_display = text.substr(0, text.find('\n'));
    // 7 read as "7\n" becomes ":7".
    m_display.insert(m_display.begin(), ':');
    return {};
}

X11Desktop::~X11Desktop() {
    // Closing its input first lets the probe end on its own before End sends SIGTERM.
    if (m_toProbe >= 0)
        ::close(m_toProbe); // the probe ends with its standard input
    End(m_probe);
    End(m_manager);
    End(m_server);
}

void X11Desktop::Send(const std::string& command) {
    const std::string line = command + "\n";
    // Nothing is written before Start made the pipe; an ended probe gives a failed write, not
    // SIGPIPE.
    if (m_toProbe >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_toProbe, line.data(), line.size());
}

std::string X11Desktop::WaitFor(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // m_seen indexes the first line not yet scanned, so each report answers at most one
        // WaitFor.
        for (; m_seen < m_fromProbe.Lines().size(); ++m_seen) {
            const std::string& line = m_fromProbe.Lines()[m_seen];
            if (line.rfind(prefix, 0) == 0) {
                ++m_seen;
                return line;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Lines already read are scanned first, so a report that came just before the probe ended
        // is still returned.
        if (left.count() <= 0 || !m_fromProbe.IsOpen())
            return {};
        m_fromProbe.ReadFor(left);
    }
}

// Includes reports already consumed by WaitFor, then each log in full.
std::string X11Desktop::ReportText() const {
    std::string text = "probe on " + m_display + ":\n";
    for (const std::string& line : m_fromProbe.Lines())
        text += "  " + line + "\n";
    for (const char* log : {"server.log", "manager.log", "probe.log"})
        text += std::string(log) + ":\n" + FileText(m_logFolder + "/" + log);
    return text;
}

} // namespace e2e
