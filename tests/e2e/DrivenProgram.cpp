#include "tests/e2e/DrivenProgram.h"
#include "tests/support/ChildEnvironment.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
// The test's own list of ThreadSanitizer's false reports inside Qt and libjack; the program
// under test gets the same list through its environment.
extern "C" const char* __tsan_default_suppressions();
#endif
#if defined(__SANITIZE_ADDRESS__)
// The same for LeakSanitizer: leaks of system libraries the program loads (LsanSuppressions.cpp).
extern "C" const char* __lsan_default_suppressions();
#endif

#if !defined(ZERB20_PATH) || !defined(ZERB_DRIVER_PLUGIN_PATH)
#error "ZERB20_PATH and ZERB_DRIVER_PLUGIN_PATH must name the program and the driver's plugin folder"
#endif

namespace e2e {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNobodyGroup = 65534;

// Writes the sanitizer's suppression list where the program reads it, and answers the option that
// names the file.
[[maybe_unused]] std::string SuppressionsOption(const std::string& path, const char* list) {
    std::ofstream(path) << list;
    // Read by the program's user too, whatever the umask.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    return "suppressions=" + path;
}

// The test's own environment (the JACK server among it) with Qt told to load the driver.
std::vector<std::string> ProgramEnvironment([[maybe_unused]] const std::string& suppressionsPath,
                                            const std::string& plugins, const ProgramLaunch& launch) {
    std::vector<std::pair<std::string, std::string>> set{
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QT_PLUGIN_PATH", plugins},
        {"QT_QPA_GENERIC_PLUGINS", "zerb20-driver"},
    };
    // The launch's own values replace these (Qt's xcb platform for a test on a real X server).
    for (const auto& [name, value] : launch.environment) {
        std::erase_if(set, [&name](const auto& entry) { return entry.first == name; });
        set.emplace_back(name, value);
    }
#if defined(__SANITIZE_THREAD__)
    set.emplace_back("TSAN_OPTIONS", SuppressionsOption(suppressionsPath, __tsan_default_suppressions()));
#endif
#if defined(__SANITIZE_ADDRESS__)
    set.emplace_back("LSAN_OPTIONS", SuppressionsOption(suppressionsPath, __lsan_default_suppressions()));
#endif
    return testsupport::EnvironmentWith(set);
}

} // namespace

uid_t ProgramUser(const ProgramLaunch& launch) {
    return launch.unprivileged && ::geteuid() == 0 ? kNobody : ::geteuid();
}

std::string DrivenProgram::Start(const ProgramLaunch& launch) {
    std::string path = launch.executable.empty() ? std::string(ZERB20_PATH) : launch.executable;
    std::string plugins = ZERB_DRIVER_PLUGIN_PATH;
    std::string workingFolder; // empty: the test's own
    const bool dropRoot = ProgramUser(launch) != ::geteuid();
    if (dropRoot) {
        m_copy = std::make_unique<ProgramCopy>();
        if (const std::string why = m_copy->Make(path, plugins, kNobody, kNobodyGroup); !why.empty()) {
            m_cannotRunAsProgramUser = true;
            return "cannot run the program as user nobody here: " + why;
        }
        path = m_copy->Program();
        plugins = m_copy->Plugins();
        workingFolder = m_copy->Folder();
    }
    static int s_started = 0;
    const std::string files =
        (std::filesystem::temp_directory_path() /
         ("zerb-e2e-program-" + std::to_string(::getpid()) + "-" + std::to_string(++s_started)))
            .string();
    m_errorPath = files + ".stderr";
    m_suppressionsPath = files + ".supp";
    const int errorFile = ::open(m_errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (errorFile < 0)
        return "cannot make " + m_errorPath;
    int goneReader[2] = {-1, -1};
    int toProgram[2];
    int fromProgram[2];
    if ((launch.errorToGonePipe && ::pipe2(goneReader, O_CLOEXEC) != 0) ||
        ::pipe2(toProgram, O_CLOEXEC) != 0 || ::pipe2(fromProgram, O_CLOEXEC) != 0) {
        ::close(errorFile);
        return "cannot make pipes";
    }
    if (goneReader[0] >= 0)
        ::close(goneReader[0]); // nobody will ever read what the program writes there
    const int errorOut = launch.errorToGonePipe ? goneReader[1] : errorFile;
    std::vector<char*> argv{path.data(), nullptr};
    std::vector<std::string> environment = ProgramEnvironment(m_suppressionsPath, plugins, launch);
    const rlimit fileSizeLimit{launch.fileSizeLimit.value_or(RLIM_INFINITY),
                               launch.fileSizeLimit.value_or(RLIM_INFINITY)};
    std::vector<char*> envp = testsupport::ExecPointers(environment);

    // A command sent after the program ended must fail the test, not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (const int fd :
             {errorFile, goneReader[1], toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]})
            if (fd >= 0)
                ::close(fd);
        return "cannot fork";
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec. A change of user clears the parent-death
        // signal, so it comes first.
        if (dropRoot &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(126);
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0)
            ::_exit(126);
        if (launch.fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &fileSizeLimit) != 0)
            ::_exit(126);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        // As from a shell: whatever the program does with these signals, it does itself.
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        // As a terminal's foreground program: these signals reach it, as the test sends them.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            ::signal(signal, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(toProgram[0], STDIN_FILENO);
        ::dup2(fromProgram[1], STDOUT_FILENO);
        ::dup2(errorOut, STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errorFile);
    if (goneReader[1] >= 0)
        ::close(goneReader[1]);
    ::close(toProgram[0]);
    ::close(fromProgram[1]);
    m_pid = pid;
    m_toProgram = toProgram[1];
    m_fromProgram.Adopt(fromProgram[0]);
    return {};
}

DrivenProgram::~DrivenProgram() {
    // A program that a failed test left running is asked to end as a logout would, so that it
    // closes its JACK client: one killed outright holds a synchronous server's cycle for the
    // tests that follow.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        if (!WaitForExit(std::chrono::seconds(5))) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_toProgram >= 0)
        ::close(m_toProgram);
    if (!m_errorPath.empty())
        std::filesystem::remove(m_errorPath);
    if (!m_suppressionsPath.empty())
        std::filesystem::remove(m_suppressionsPath);
}

void DrivenProgram::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (m_toProgram >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_toProgram, line.data(), line.size());
}

bool DrivenProgram::WaitForLine(const std::string& line, std::chrono::milliseconds limit) {
    return WaitForReport([&line](const std::string& report) { return report == line; }, limit).has_value();
}

std::optional<std::string> DrivenProgram::WaitForLineStarting(const std::string& prefix,
                                                              std::chrono::milliseconds limit) {
    return WaitForReport([&prefix](const std::string& report) { return report.rfind(prefix, 0) == 0; }, limit);
}

std::optional<std::string> DrivenProgram::WaitForReport(const std::function<bool(const std::string&)>& wanted,
                                                        std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (; m_seen < m_fromProgram.Lines().size(); ++m_seen) {
            if (wanted(m_fromProgram.Lines()[m_seen]))
                return m_fromProgram.Lines()[m_seen++];
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !m_fromProgram.IsOpen())
            return std::nullopt;
        m_fromProgram.ReadFor(left);
    }
}

std::optional<int> DrivenProgram::WaitForExit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            // What the driver said last is still in the pipe.
            const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (m_fromProgram.IsOpen() && std::chrono::steady_clock::now() < drained)
                m_fromProgram.ReadFor(std::chrono::milliseconds(100));
            return status;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        m_fromProgram.ReadFor(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

std::string DrivenProgram::ReportText() const {
    std::string text;
    for (const std::string& report : m_fromProgram.Lines())
        text += report + "\n";
    return text;
}

std::string DrivenProgram::ErrorOutput() const {
    std::ifstream file(m_errorPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace e2e
