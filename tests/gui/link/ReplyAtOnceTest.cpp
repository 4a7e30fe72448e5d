// A box that answers at once: its reply is in before the link takes its next step after sending.
// The link must be listening by then, so that no reply is lost and no request is sent twice.

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "platform/midi/LoopbackBackend.h"
#include "tests/gui/link/PatientTiming.h"
#include "tests/gui/link/RequestRepeats.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

namespace {

using platform::midi::MidiOperation;

class ReplyAtOnce : public testing::Test {
protected:
    explicit ReplyAtOnce(const sim::BoxConfig& config = {}) : box(config) {}

    void SetUp() override {
        // Every call that queues an input buffer comes only once the box has answered what it
        // was sent: the box is always quicker than the host.
        box.Backend().setHook(MidiOperation::AddInputBuffer, [this] { box.AwaitAnswers(); });
        box.OpenCommunicator();
    }
    void TearDown() override { box.Backend().setHook(MidiOperation::AddInputBuffer, nullptr); }

    sim::LoopbackBox box;
    linktest::PatientTiming timing{box};
};

TEST_F(ReplyAtOnce, TenVersionQueriesAreEachSentOnce) {
    for (int i = 0; i < 10; ++i) {
        std::uint8_t v[4] = {};
        ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1) << i;
        EXPECT_EQ(v[2], 3);
    }
    EXPECT_EQ(box.Box().RequestCount(CMD_GET_VERSION), 10u);
}

TEST_F(ReplyAtOnce, WholeImageWriteAndReadSendEachBlockOnce) {
    std::vector<std::uint8_t> image(254);
    std::iota(image.begin(), image.end(), std::uint8_t{3});
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    std::vector<std::uint8_t> read(254, 0xEE);
    ASSERT_EQ(g_communicator.ReadMemory(read.data(), static_cast<std::uint16_t>(read.size())), 1);
    EXPECT_EQ(read, image);
    EXPECT_EQ(box.Box().RequestCount(CMD_WRITE_MEMORY), 8u);
    EXPECT_EQ(box.Box().RequestCount(CMD_READ_MEMORY), 8u);
    for (std::size_t times : linktest::TimesEachRequestCame(box))
        EXPECT_EQ(times, 1u);
}

class ReplyAtOnceFromTheBootloader : public ReplyAtOnce {
protected:
    ReplyAtOnceFromTheBootloader() : ReplyAtOnce({.mode = sim::BoxMode::Bootloader}) {}
};

TEST_F(ReplyAtOnceFromTheBootloader, FlashCommandsAreEachSentOnce) {
    std::array<std::uint8_t, FLASH_ROW_SIZE> row{};
    std::iota(row.begin(), row.end(), std::uint8_t{1});
    ASSERT_EQ(g_communicator.EraseFlash(1, 0x1400), 1);
    ASSERT_EQ(g_communicator.WriteFlashRow(0x1400, row.data()), 1);
    std::array<std::uint8_t, FLASH_ROW_SIZE> read{};
    ASSERT_EQ(g_communicator.ReadFlashRow(0x1400, read.data()), 1);
    EXPECT_EQ(read[0], 1);
    EXPECT_EQ(g_communicator.SendVerifyOK(), 1);
    EXPECT_TRUE(box.Box().Verified());
    EXPECT_EQ(box.Box().Requests().size(), 4u);
    for (std::size_t times : linktest::TimesEachRequestCame(box))
        EXPECT_EQ(times, 1u);
}

} // namespace
