/*
 * Runs bash on pipes and tags it, and every process it spawns, with an environment entry unique to
 * this shell; the processes are torn down by that entry. Start forks the shell and a guardian, and
 * Paste and EndInput feed the shell's input. WaitForLine, LinesSince and Tail read the merged
 * output through one LineReader, with m_seen marking how far searches have scanned. EndProcesses
 * ends the guardian first, then the marked processes, then the shell.
 */
#include "tests/tryout/PastedShell.h"

#include "tests/support/ChildEnvironment.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tryout {

namespace fs = std::filesystem;

namespace {

// Waits for the end of its pipe, which comes when the test process ends however it ends, then
// kills every process that carries the mark.
pid_t StartGuardian(const std::string& mark, int& pipeToGuardian) {
    // The script waits in cat for the end of its input. It then sends SIGKILL to each process
    // whose environment holds the mark as one whole entry.
    static const char* const kScript =
        "cat >/dev/null\n"
        "for f in /proc/[0-9]*/environ; do\n"
        "  if grep -qzxF -- \"$1\" \"$f\" 2>/dev/null; then p=${f#/proc/}; kill -KILL \"${p%/environ}\"; fi\n"
        "done 2>/dev/null\n";
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Holding no other descriptor, so that the shell sees the end of its input when it comes.
        ::dup2(fds[0], STDIN_FILENO);
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        ::execl("/bin/bash", "bash", "-c", kScript, "guardian", mark.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        return -1;
    }
    // The write end is close-on-exec, so no program started from here holds it. The guardian's
    // input therefore ends only when this process ends or EndProcesses closes the pipe.
    pipeToGuardian = fds[1];
    return pid;
}

bool HasMark(const fs::path& process, const std::string& mark) {
    std::ifstream environ(process / "environ", std::ios::binary);
    std::string entry;
    while (std::getline(environ, entry, '\0'))
        if (entry == mark)
            return true;
    return false;
}

// A process that has ended but is not yet reaped by its parent counts as gone.
bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The last ')' is taken because the command name inside the parentheses may itself hold ')' or
    // spaces. The state letter comes two places after it, and an unreadable file counts as gone.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

std::vector<pid_t> MarkedProcesses(const std::string& mark) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") == std::string::npos && HasMark(entry.path(), mark))
            found.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return found;
}

// Counts Start calls in this process so that every shell gets a distinct mark, for example
// ZERB_PASTED_SHELL=4242-1 and then 4242-2.
int g_shells = 0;

} // namespace

std::string PastedShell::Start(const std::string& folder, const std::vector<std::string>& environment) {
    m_mark = "ZERB_PASTED_SHELL=" + std::to_string(::getpid()) + "-" + std::to_string(++g_shells);
    int toShell[2];
    int fromShell[2];
    // Close-on-exec keeps the pipes out of the shell's programs. The copies that dup2 puts on
    // descriptors 0 to 2 do not carry that flag.
    if (::pipe2(toShell, O_CLOEXEC) != 0 || ::pipe2(fromShell, O_CLOEXEC) != 0)
        return "cannot make pipes";
    std::string bash = "/bin/bash";
    std::vector<char*> argv{bash.data(), nullptr};
    std::vector<std::string> env = environment;
    env.push_back(m_mark);
    std::vector<char*> envp = testsupport::ExecPointers(env);

    // Pasting after the shell ended must fail the test, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = ::fork();
    if (pid < 0)
        return "cannot fork";
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(toShell[0], STDIN_FILENO);
        ::dup2(fromShell[1], STDOUT_FILENO);
        ::dup2(fromShell[1], STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(toShell[0]);
    ::close(fromShell[1]);
    m_pid = pid;
    m_toShell = toShell[1];
    m_fromShell.Adopt(fromShell[0]);
    m_guardian = StartGuardian(m_mark, m_toGuardian);
    return m_guardian > 0 ? std::string() : "cannot start the guardian";
}

PastedShell::~PastedShell() {
    EndProcesses();
    if (m_toShell >= 0)
        ::close(m_toShell);
}

void PastedShell::EndProcesses() {
    // The guardian is killed before its pipe is closed; closing first would set off its own kill
    // sweep.
    if (m_guardian > 0) {
        ::kill(m_guardian, SIGKILL);
        ::waitpid(m_guardian, nullptr, 0);
        ::close(m_toGuardian);
        m_guardian = -1;
    }
    if (m_mark.empty())
        return;
    // Sends SIGTERM first, then polls every 50 ms for up to 5 s. The shell is this process's
    // child, so it is reaped inside the loop rather than left as a zombie.
    std::vector<pid_t> marked = MarkedProcesses(m_mark);
    for (const pid_t pid : marked)
        ::kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_pid = -1;
        std::erase_if(marked, [](pid_t pid) { return !Running(pid); });
        if (marked.empty() || std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const pid_t pid : marked)
        ::kill(pid, SIGKILL);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    // With the mark empty, a second call returns at once.
    m_mark.clear();
}

void PastedShell::Paste(const std::string& text) {
    std::size_t written = 0;
    // Because SIGPIPE is ignored, writing after the shell has ended fails here, and the rest of
    // the text is dropped without a report.
    while (m_toShell >= 0 && written < text.size()) {
        const ssize_t n = ::write(m_toShell, text.data() + written, text.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

void PastedShell::EndInput() {
    if (m_toShell >= 0)
        ::close(m_toShell);
    m_toShell = -1;
}

std::optional<std::string> PastedShell::WaitForLine(const std::string& prefix,
                                                    std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Every scanned line advances m_seen, matched or not, so the next search begins after it.
        // For example, lines "a" and "menu x" with the prefix "menu " return "menu x" and leave
        // m_seen at 2.
        for (; m_seen < m_fromShell.Lines().size(); ++m_seen) {
            if (m_fromShell.Lines()[m_seen].rfind(prefix, 0) == 0)
                return m_fromShell.Lines()[m_seen++];
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // A closed reader with no match ends the wait now rather than at the deadline.
        if (left.count() <= 0 || !m_fromShell.IsOpen())
            return std::nullopt;
        m_fromShell.ReadFor(left);
    }
}

std::vector<std::string> PastedShell::LinesSince(std::size_t mark, const std::string& prefix) const {
    std::vector<std::string> found;
    // Bounded by m_seen, so lines that have been read but not yet scanned by WaitForLine are left
    // out.
    for (std::size_t i = mark; i < m_seen && i < m_fromShell.Lines().size(); ++i)
        if (m_fromShell.Lines()[i].rfind(prefix, 0) == 0)
            found.push_back(m_fromShell.Lines()[i]);
    return found;
}

std::optional<int> PastedShell::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        // Reading while waiting keeps the shell from blocking on a full pipe as it ends, and keeps
        // those lines for Tail.
        m_fromShell.ReadFor(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// Without the JACK server's reports of late cycles, which a busy machine makes many of.
std::string PastedShell::Tail(std::size_t count) const {
    // Gathers from the end, then reverses the order. For example, count 2 over A, "Jack x", B, C
    // keeps C and B and returns "B\nC\n".
    std::vector<const std::string*> kept;
    for (auto line = m_fromShell.Lines().rbegin(); line != m_fromShell.Lines().rend() && kept.size() < count; ++line)
        if (line->rfind("Jack", 0) != 0)
            kept.push_back(&*line);
    std::string text;
    for (auto line = kept.rbegin(); line != kept.rend(); ++line)
        text += **line + "\n";
    return text;
}

} // namespace tryout
