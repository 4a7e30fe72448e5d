/*
 * Arm sets a shared deadline in steady-clock milliseconds and, on its first call only, starts a
 * detached thread that checks it every 50 ms. Disarm sets the deadline to zero, which the thread
 * reads as no deadline. Once the deadline is past, the thread writes the message to standard
 * error, kills the simulator processes and exits with kExitCode.
 */
#include "tests/e2e/Watchdog.h"

#include "tests/e2e/SimProcess.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace e2e::Watchdog {

namespace {

// Plain globals only: the watchdog thread outlives main and must not touch destroyed objects.
std::atomic<long long> g_deadlineMs{0};
std::atomic<long long> g_limitS{0};
// Zero-initialised as a global, so its last byte stays the terminator.
char g_what[256];
std::atomic_flag g_started = ATOMIC_FLAG_INIT;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void Expire() {
    char text[400];
    const int length = std::snprintf(text, sizeof text,
                                     "\nWATCHDOG: '%s' still running after %lld s - a MIDI or JACK call "
                                     "that never returns? Ending the test process.\n",
                                     g_what, g_limitS.load());
    if (length > 0)
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, static_cast<size_t>(length));
    SimProcess::KillAll();
    ::_exit(kExitCode);
}

void Watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long long deadline = g_deadlineMs.load(std::memory_order_acquire);
        if (deadline != 0 && NowMs() > deadline)
            Expire();
    }
}

} // namespace

void Arm(std::chrono::seconds limit, const char* what) {
    // Zero first, so a check that runs while the name is rewritten sees no deadline.
    g_deadlineMs.store(0, std::memory_order_release);
    // At most 255 bytes are copied, leaving the final zero byte in place; a longer name is cut.
    std::strncpy(g_what, what, sizeof g_what - 1);
    g_limitS.store(limit.count());
    g_deadlineMs.store(NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(limit).count(),
                       std::memory_order_release);
    // test_and_set returns false only on the first call, so one thread serves every Arm.
    if (!g_started.test_and_set())
        std::thread(Watch).detach();
}

void Disarm() {
    g_deadlineMs.store(0, std::memory_order_release);
}

} // namespace e2e::Watchdog
