#include "tests/e2e/Watchdog.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A call that never returns ends the test process with a message instead of stalling the run.
TEST(WatchdogDeathTest, HungCallEndsTheProcessWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            e2e::Watchdog::Arm(1s, "Suite.HungTest");
            for (;;)
                ::pause();
        },
        ::testing::ExitedWithCode(e2e::Watchdog::kExitCode),
        "WATCHDOG: 'Suite.HungTest' still running after 1 s");
}

TEST(WatchdogDeathTest, DisarmedWatchdogLetsTheTestFinish) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            e2e::Watchdog::Arm(1s, "Suite.QuickTest");
            e2e::Watchdog::Disarm();
            ::usleep(1500 * 1000);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
