#pragma once

#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"
#include "tests/midi/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace miditest {

inline std::vector<std::uint8_t> sysEx(std::size_t length, std::uint8_t seed = 1) {
    std::vector<std::uint8_t> bytes(length);
    bytes.front() = 0xF0;
    for (std::size_t i = 1; i + 1 < length; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0x7F);
    bytes.back() = 0xF7;
    return bytes;
}

// A loopback backend made current with one port pair "ZERB-20" (input and output id 0).
class LoopbackFixture : public ::testing::Test {
protected:
    std::shared_ptr<platform::midi::LoopbackBackend> loopback =
        std::make_shared<platform::midi::LoopbackBackend>();
    platform::midi::ScopedMidiBackend use{loopback};
    std::shared_ptr<platform::midi::LoopbackPeer> box = loopback->addPortPair("ZERB-20");

    // Runs every callback and hand-over that the backend has posted so far: what the loopback
    // delivers is posted before its send returns, so nothing sent before is still on its way.
    void drain() { EXPECT_TRUE(loopback->drainCallbacks(std::chrono::seconds(5))) << "a callback hangs"; }
    // For checks that a device's own thread does NOT do something (release a header, call a
    // receiver after Close): no wait can see what must not come, so after the backend's callbacks
    // that thread gets a moment to do it.
    void settle() {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    template <typename Predicate> static bool eventually(Predicate predicate) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

} // namespace miditest
