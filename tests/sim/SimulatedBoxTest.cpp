/*
 * Tests the wire timing and the scheduling of SimulatedBox, using RecordingPort to keep what the
 * box sends together with its arrival time and sending thread.
 */
#include "tests/sim/SimulatedBox.h"

#include "link/SysExRequests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

struct RecordingPort : BoxPort {
    std::mutex lock;
    std::vector<std::pair<Clock::time_point, std::vector<std::uint8_t>>> received;
    std::atomic<int> invalid{0};
    std::atomic<int> vanished{0};
    std::thread::id thread;

    void Send(const std::vector<std::uint8_t>& message) override {
        std::lock_guard guard(lock);
        // Messages that do not start with 0xF0, such as the broken short message of a fault, are
        // only counted.
        if (message.front() != 0xF0) {
            ++invalid;
            return;
        }
        received.emplace_back(Clock::now(), message);
        thread = std::this_thread::get_id();
    }
    void Vanish() override { ++vanished; }
};

TEST(WireModel, BytesQueueUpOnTheWire) {
    WireModel wire(true);
    const Clock::time_point t0{};
    // Ten bytes at 320 µs each end at 3200 µs; the one-byte message sent at 1000 µs then starts at
    // 3200 µs and ends at 3520 µs.
    EXPECT_EQ(wire.ToBox(t0, 10), t0 + std::chrono::microseconds(3200));
    // Sent while the first is still on the wire: it waits for it.
    EXPECT_EQ(wire.ToBox(t0 + std::chrono::microseconds(1000), 1), t0 + std::chrono::microseconds(3520));
    // The other direction keeps its own free time, so this message starts at t0: 528 × 320 µs =
    // 168960 µs.
    EXPECT_EQ(wire.ToHost(t0, 528), t0 + std::chrono::microseconds(168960));
    WireModel instant(false);
    EXPECT_EQ(instant.ToHost(t0, 528), t0);
}

TEST(SimulatedBox, AnswersOnItsOwnThreadAfterTheWireTime) {
    ZerbBox box;
    RecordingPort port;
    SimulatedBox sim(box, port, true);
    const auto request = MakeReadMemoryRequest(0);
    const Clock::time_point sent = Clock::now();
    sim.FromHost(request.data(), request.size());
    sim.Drain();
    std::lock_guard guard(port.lock);
    ASSERT_EQ(port.received.size(), 1u);
    EXPECT_EQ(port.received[0].second.size(), 74u);
    // The 10-byte request and the 74-byte reply cross the wire one after the other, so at least 84
    // byte times pass. The 74 bytes are the frame, the offset's two nibbles and 32 bytes sent as
    // 64 nibbles.
    EXPECT_GE(port.received[0].first - sent, WireModel::TimeFor(10 + 74));
    EXPECT_NE(port.thread, std::this_thread::get_id());
}

TEST(SimulatedBox, LateReplyWaitsItsDelay) {
    ZerbBox box;
    box.AddFault({.fault = Fault::LateReply, .delay = std::chrono::milliseconds(30)});
    RecordingPort port;
    SimulatedBox sim(box, port, false);
    const auto request = MakeGetVersionRequest();
    const Clock::time_point sent = Clock::now();
    sim.FromHost(request.data(), request.size());
    sim.Drain();
    std::lock_guard guard(port.lock);
    ASSERT_EQ(port.received.size(), 1u);
    EXPECT_GE(port.received[0].first - sent, std::chrono::milliseconds(30));
}

TEST(SimulatedBox, PassesInvalidShortMessagesAndVanishing) {
    ZerbBox box;
    box.AddFault({.fault = Fault::InvalidShortMessage});
    box.AddFault({.fault = Fault::VanishPort});
    RecordingPort port;
    SimulatedBox sim(box, port, false);
    const auto request = MakeGetVersionRequest();
    sim.FromHost(request.data(), request.size());
    // The first request takes the InvalidShortMessage rule and the second takes the VanishPort
    // rule, so one reply and one vanish are seen.
    sim.FromHost(request.data(), request.size());
    sim.Drain();
    EXPECT_EQ(port.invalid, 1);
    EXPECT_EQ(port.vanished, 1);
    std::lock_guard guard(port.lock);
    EXPECT_EQ(port.received.size(), 1u);
}

} // namespace
} // namespace sim
