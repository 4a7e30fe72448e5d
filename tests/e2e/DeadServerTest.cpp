// A JACK server that goes away under an open link: RtMidi's JACK output then spins once its
// ring buffer is full, and libjack crashes when a client of the gone server closes its port. The
// program must still come back with the device layer's error and close the link. The test runs
// in a child process on a JACK server of its own, so the shared one stays up; should the child
// hang, the watchdog ends it and the test fails.

#include "tests/e2e/SimProcess.h"
#include "tests/e2e/Slowdown.h"
#include "tests/e2e/Watchdog.h"

#include "link/CMIDICommunicator.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiCatalog.h"
#include "settings/EEPROM_DATA_V2.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr const char* kServerVariable = "ZERB_E2E_DOOMED_SERVER";
constexpr const char* kServerPidVariable = "ZERB_E2E_DOOMED_SERVER_PID";

bool FindPort(bool input, const std::string& name, std::uint32_t& id) {
    using platform::midi::MidiService;
    const std::uint32_t count = input ? MidiService::inputCount() : MidiService::outputCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        platform::midi::DeviceCaps caps;
        if ((input ? MidiService::inputCaps(i, caps) : MidiService::outputCaps(i, caps)) ==
                platform::midi::MidiResult::Ok &&
            caps.name == name) {
            id = i;
            return true;
        }
    }
    return false;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "setup failed: %s\n", why.c_str());
    e2e::SimProcess::KillAll();
    ::_exit(3);
}

// The child: a link on the doomed server, the server killed, then a Write and a disconnect.
[[noreturn]] void WriteWhileTheServerDies() {
    e2e::Watchdog::Arm(e2e::Scaled(40s), "DeadJackServer.WriteEndsWithTheDeviceErrorAndTheLinkCloses");
    ::setenv("JACK_DEFAULT_SERVER", std::getenv(kServerVariable), 1);
    const pid_t server = static_cast<pid_t>(std::atoi(std::getenv(kServerPidVariable)));
    for (int i = 0; i < 100 && !platform::midi::RtMidiCatalog::jackServerRunning(); ++i)
        std::this_thread::sleep_for(50ms);
    e2e::SimProcess sim;
    if (const std::string error = sim.Start("doomed-box", {}); !error.empty())
        Fail(error);
    std::uint32_t in = 0, out = 0;
    for (int i = 0; i < 100 && !(FindPort(true, "doomed-box-out:out [JACK]", in) &&
                                 FindPort(false, "doomed-box:in [JACK]", out));
         ++i)
        std::this_thread::sleep_for(20ms);
    sim::FastReplyTiming timing(100ms);
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    try {
        g_communicator.Open(in, out);
        if (!g_communicator.WriteMemory(settings.GetImage(), 254))
            Fail("the write before the server died failed");
    } catch (const std::exception& error) {
        Fail(error.what());
    }

    ::kill(server, SIGTERM);
    const auto start = std::chrono::steady_clock::now();
    std::string outcome;
    try {
        for (int i = 0; i < 20 && outcome.empty(); ++i)
            if (!g_communicator.WriteMemory(settings.GetImage(), 254))
                outcome = "a write failed";
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    g_communicator.Close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "after the server died: %s; link closed after %.1f s\n",
                 outcome.empty() ? "every write went through" : outcome.c_str(), seconds);
    e2e::SimProcess::KillAll();
    ::_exit(0);
}

// Starts a JACK server of the test's own; -1 when none can run here (JACK allows eight servers
// per machine). It is always ended with SIGTERM: a server killed outright keeps its place in
// JACK's registry, and only a server of the same name gives it back.
pid_t StartDoomedServer(const std::string& name) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        ::execlp("jackd", "jackd", "-r", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", "64",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string wait = "jack_wait -s " + name + " -w -t 5 >/dev/null 2>&1";
    if (pid > 0 && ::system(wait.c_str()) == 0)
        return pid;
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    return -1;
}

TEST(DeadJackServer, WriteEndsWithTheDeviceErrorAndTheLinkCloses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again from the start: it finds the server already named.
    pid_t server = -1;
    if (std::getenv(kServerVariable) == nullptr) {
        if (::system("command -v jackd >/dev/null 2>&1 && command -v jack_wait >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "jackd is not installed";
        const std::string name = "zerb-e2e-doomed";
        server = StartDoomedServer(name);
        if (server <= 0)
            GTEST_SKIP() << "no JACK server of the test's own could start (eight run already?)";
        ::setenv(kServerVariable, name.c_str(), 1);
        ::setenv(kServerPidVariable, std::to_string(server).c_str(), 1);
    }
    EXPECT_EXIT(WriteWhileTheServerDies(), ::testing::ExitedWithCode(0),
                "after the server died: The MIDI port is no longer available. The device may have been "
                "unplugged.; link closed");
    ::unsetenv(kServerVariable);
    ::unsetenv(kServerPidVariable);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
}

} // namespace
