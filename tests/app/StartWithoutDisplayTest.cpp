#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Finished {
    int exitCode = -1;
    std::string output; // standard output and standard error together
};

// Runs zerb20 with the environment it inherits minus every variable that names a display.
Finished RunWithoutDisplay() {
    std::vector<std::string> kept;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            variable.rfind("QT_QPA_PLATFORM=", 0) != 0)
            kept.push_back(variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : kept)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string program = ZERB20_PATH;
    std::array<char*, 2> argv{program.data(), nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);

    Finished finished;
    std::array<char, 512> buffer{};
    for (ssize_t n; (n = ::read(pipe[0], buffer.data(), buffer.size())) > 0;)
        finished.output.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        finished.exitCode = WEXITSTATUS(status);
    return finished;
}

} // namespace

// A person without a display is told how to get the window onto a screen they can see: a virtual
// display would start the program where nobody can use it.
TEST(StartWithoutDisplay, SaysSoAndPointsToAForwardedXConnection) {
    const Finished finished = RunWithoutDisplay();
    EXPECT_EQ(finished.exitCode, 2) << finished.output;
    EXPECT_NE(finished.output.find("no display found"), std::string::npos) << finished.output;
    EXPECT_NE(finished.output.find("forwarded X connection (ssh -X)"), std::string::npos) << finished.output;
    EXPECT_EQ(finished.output.find("xvfb"), std::string::npos) << finished.output;
}
