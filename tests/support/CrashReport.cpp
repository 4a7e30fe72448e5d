/*
 * Makes a test process that crashes or hangs say where it was. A listener keeps the running test's
 * name in a fixed buffer. Fatal-signal handlers run on an alternate stack, print that name and the
 * crashing thread's backtrace, then raise the signal again. A one-shot timer aimed at the exiting
 * thread prints its stack and aborts if the exit takes too long. Under address or thread
 * sanitizers only the name keeper is installed, so the sanitizer's own reports stay in charge.
 */
#include "tests/support/CrashReport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerReports = true;
#else
constexpr bool kSanitizerReports = false;
#endif

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Fixed storage lets a handler read it without allocating; snprintf truncates long names and
// always ends them with a null.
char g_testName[512] = "(no test running)";
alignas(16) char g_alternateStack[64 * 1024];

// Calls write directly, because stdio is not async-signal-safe; a short write is ignored.
void Write(const char* text) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

void PrintStack() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void OnFatalSignal(int signal) {
    Write("\n*** the test process got a fatal signal (");
    Write(strsignal(signal));
    Write(") in ");
    Write(g_testName);
    Write("; the taking thread's stack:\n");
    PrintStack();
    // Restoring the default action and raising again ends the process by the same signal, so its
    // exit status still shows the crash.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

void OnExitTooLong(int) {
    Write("\n*** the test process did not end after its tests; the main thread waits here:\n");
    PrintStack();
    // Without the default action, abort would enter OnFatalSignal and print a second report.
    std::signal(SIGABRT, SIG_DFL);
    ::abort();
}

// Keeps the running test's name where a signal handler can read it without allocating.
class TestNameKeeper : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        std::snprintf(g_testName, sizeof g_testName, "%s.%s", info.test_suite_name(), info.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::snprintf(g_testName, sizeof g_testName, "%s", "(between tests)");
    }
};

} // namespace

void InstallCrashReport() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestNameKeeper);
    if (kSanitizerReports)
        return;
    // backtrace() loads libgcc on first use, which must not happen inside a handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    stack_t alternate{};
    alternate.ss_sp = g_alternateStack;
    alternate.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&alternate, nullptr); // a stack overflow is reported too
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    // SA_RESETHAND makes a second fault inside the handler take the default action instead of
    // looping.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
}

void WatchTheExit(unsigned seconds) {
    if (kSanitizerReports)
        return;
    std::snprintf(g_testName, sizeof g_testName, "%s", "(after the tests)");
    struct sigaction action {};
    action.sa_handler = OnExitTooLong;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    // Aimed at this thread, the one that runs the exit, so that its stack is the one printed.
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return;
    itimerspec when{};
    // it_interval stays zero, so the timer fires only once.
    when.it_value.tv_sec = seconds;
    ::timer_settime(timer, 0, &when, nullptr);
}

} // namespace testsupport
