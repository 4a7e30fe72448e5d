// Messages that are not the box's reply reach the same input: other devices' SysEx, the link's
// own request coming back through a MIDI thru, SysEx cut short, pieces of a long message. None of
// them may end a wait, take the reply's place or cost an attempt.

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/LoopbackPeer.h"
#include "tests/gui/link/PatientTiming.h"
#include "tests/gui/link/RequestRepeats.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <ostream>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using linktest::PatientTiming;
using linktest::TimesEachRequestCame;

struct TrafficCase {
    const char* name;
    sim::Fault fault;
};

void PrintTo(const TrafficCase& c, std::ostream* os) {
    *os << c.name;
}

class TrafficBeforeEachReply : public testing::TestWithParam<TrafficCase> {};

TEST_P(TrafficBeforeEachReply, CostsNoAttempt) {
    sim::LoopbackBox box;
    PatientTiming timing(box);
    box.Box().AddFault({.fault = GetParam().fault, .times = -1});
    box.OpenCommunicator();

    std::uint8_t v[4] = {};
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_EQ(v[2], 3);
    Bytes image(254);
    std::iota(image.begin(), image.end(), std::uint8_t{7});
    ASSERT_EQ(g_communicator.WriteMemory(image.data(), static_cast<std::uint16_t>(image.size())), 1);
    Bytes read(254, 0xEE);
    ASSERT_EQ(g_communicator.ReadMemory(read.data(), static_cast<std::uint16_t>(read.size())), 1);
    EXPECT_EQ(read, image);

    EXPECT_EQ(box.Box().Requests().size(), 1u + 8u + 8u);
    for (std::size_t times : TimesEachRequestCame(box))
        EXPECT_EQ(times, 1u);
}

INSTANTIATE_TEST_SUITE_P(Link, TrafficBeforeEachReply,
                         testing::Values(TrafficCase{"IdentityReplyOfAnotherDevice",
                                                     sim::Fault::ForeignSysEx},
                                         TrafficCase{"OwnRequestThroughAThru", sim::Fault::RequestEcho},
                                         TrafficCase{"SysExCutShortByTheReply", sim::Fault::CutSysEx}),
                         [](const testing::TestParamInfo<TrafficCase>& info) { return info.param.name; });

// Another device answers identity requests fifty times a second all through a firmware update,
// the box's messages taking MIDI's wire time and the link its real timing.
TEST(ForeignTraffic, IdentityRepliesFiftyTimesASecondDuringAFlashUpdate) {
    sim::LoopbackBox box({.mode = sim::BoxMode::Bootloader}, true);
    box.OpenCommunicator();
    const Bytes identity{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x41, 0x0E, 0x03,
                         0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7};
    std::mutex lock;
    std::condition_variable stop;
    bool stopping = false;
    int sent = 0;
    std::thread other([&] {
        std::unique_lock guard(lock);
        while (!stop.wait_for(guard, std::chrono::milliseconds(20), [&] { return stopping; })) {
            box.Peer().send(identity);
            ++sent;
        }
    });

    constexpr std::uint32_t kFirstRow = 0x1400;
    constexpr int kRows = 4;
    int result = g_communicator.EraseFlash(1, kFirstRow);
    std::array<std::uint8_t, FLASH_ROW_SIZE> row{};
    std::array<std::uint8_t, FLASH_ROW_SIZE> back{};
    for (int r = 0; r < kRows && result == 1; ++r) {
        row.fill(static_cast<std::uint8_t>(0x10 + r));
        const std::uint32_t address = kFirstRow + 0x80u * static_cast<std::uint32_t>(r);
        result = g_communicator.WriteFlashRow(address, row.data()) &&
                 g_communicator.ReadFlashRow(address, back.data());
        EXPECT_EQ(back[0], row[0]) << r;
    }
    const int verified = g_communicator.SendVerifyOK();
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    stop.notify_all();
    other.join();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(verified, 1);
    EXPECT_TRUE(box.Box().Verified());
    EXPECT_GT(sent, 20) << "the other device kept talking through the update";
    EXPECT_EQ(box.Box().Requests().size(), 1u + 2u * kRows + 1u);
    for (std::size_t times : TimesEachRequestCame(box))
        EXPECT_EQ(times, 1u);
}

// A foreign SysEx far longer than one input buffer comes in pieces, each taking a buffer.
class HugeForeignSysEx : public testing::Test {
protected:
    void SetUp() override {
        // The huge message goes out as the request reaches the box, so it comes just before the reply.
        box.Peer().setHandler([this](const Bytes& request) {
            if (m_huge.exchange(false))
                box.Peer().send(m_message);
            box.Simulation().FromHost(request.data(), request.size());
        });
        box.OpenCommunicator();
    }
    void SendBeforeTheNextReply(std::size_t length, bool terminated) {
        m_message.assign(length, 0x01);
        m_message.front() = 0xF0;
        if (terminated)
            m_message.back() = 0xF7;
        m_huge = true;
    }

    sim::LoopbackBox box;
    std::size_t m_mostPrepared = 0;
    sim::ScopedReplyTiming timing{75, 1000, [this] {
                                      box.AwaitAnswers();
                                      sim::WaitForMessage(std::chrono::milliseconds(100));
                                      m_mostPrepared =
                                          std::max(m_mostPrepared,
                                                   static_cast<std::size_t>(box.Backend().preparedBuffers()));
                                  }};

private:
    std::atomic<bool> m_huge{false};
    Bytes m_message;
};

TEST_F(HugeForeignSysEx, WithFewerPiecesThanBuffersLeavesOneForTheReply) {
    SendBeforeTheNextReply(1'000'000, true); // 123 pieces
    std::array<std::uint8_t, MEMORY_BLOCK_SIZE> block{};
    ASSERT_EQ(g_communicator.ReadMemoryBlock(32, block.data()), 1);
    EXPECT_EQ(box.Box().RequestCount(CMD_READ_MEMORY), 1u);
}

// A SysEx without end: the pieces that find a buffer are passed over, the rest is dropped. The
// reply behind them may be lost with it, as on a cable no reply can come inside a SysEx; the
// attempt then times out and the next one takes its reply. Neither the buffers nor the time of
// the command grow with the message.
TEST_F(HugeForeignSysEx, WithoutEndHoldsNeitherMoreBuffersNorMoreTime) {
    SendBeforeTheNextReply(8'000'000, false); // 977 pieces
    std::array<std::uint8_t, MEMORY_BLOCK_SIZE> block{};
    ASSERT_EQ(g_communicator.ReadMemoryBlock(32, block.data()), 1);
    EXPECT_LE(box.Box().RequestCount(CMD_READ_MEMORY), 2u);
    EXPECT_LE(timing.Pauses(), 14 + 14) << "longer than the attempts' own limits";
    EXPECT_LE(m_mostPrepared, QUEUED_INPUT_BUFFERS + 4) << "buffers beyond the fixed number";
}

} // namespace
