// The invalid-short-message report across the life of the application object: a report still
// pending when the object goes away is dropped, and neither it nor reports that come meanwhile
// from the MIDI callback thread may touch the object once it is going.

#include "link/InvalidShortReport.h"
#include "tests/gui/support/UiTesting.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// An application object of its own for each use, as the program has one for its run.
std::unique_ptr<QCoreApplication> MakeApplication() {
    static int argc = 1;
    static char name[] = "link_report_tests";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

TEST(InvalidShortReport, PendingWhenTheApplicationGoesIsDroppedAndLaterOnesAreShown) {
    ui::testing::ScriptedMessageBoxes boxes;
    auto application = MakeApplication();
    PrepareInvalidShortReports();
    ReportInvalidShortMessage();
    application.reset();
    EXPECT_TRUE(boxes.requests().empty());
    ReportInvalidShortMessage(); // nobody to tell

    application = MakeApplication();
    PrepareInvalidShortReports();
    ReportInvalidShortMessage();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts().size(), 1u) << "the dropped report still blocks later ones";
    EXPECT_EQ(boxes.texts()[0], QString::fromLatin1(kInvalidShortMessageText));
}

// Reports keep coming from another thread while the application object is destroyed.
TEST(InvalidShortReport, ReportsWhileTheApplicationIsDestroyedTouchNothingOfIt) {
    ui::testing::ScriptedMessageBoxes boxes;
    std::atomic<bool> stop{false};
    std::atomic<int> reports{0};
    for (int round = 0; round < 20; ++round) {
        auto application = MakeApplication();
        PrepareInvalidShortReports();
        std::thread callback([&] {
            while (!stop) {
                ReportInvalidShortMessage();
                ++reports;
            }
        });
        while (reports < 1000)
            std::this_thread::yield();
        QCoreApplication::processEvents();
        application.reset();
        stop = true;
        callback.join();
        stop = false;
        reports = 0;
    }
    EXPECT_GE(boxes.texts().size(), 20u);
}

} // namespace
