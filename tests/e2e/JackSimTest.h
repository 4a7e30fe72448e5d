#pragma once

#include "tests/e2e/SimProcess.h"
#include "tests/e2e/Slowdown.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// A test against zerb20-sim on the private JACK server that scripts/test starts: the program's
// real communicator (g_communicator) on the RtMidi backend, the simulator in its own process.
// Every test runs under the watchdog; without a JACK server it is skipped with a message.
// TearDown closes the link, ends the simulator and checks that no MIDI thread is left.
class JackSimTest : public ::testing::Test {
protected:
    static constexpr std::chrono::seconds kWatchdogLimit = Scaled(std::chrono::seconds(60));

    void SetUp() override;
    void TearDown() override;

    // Starts the simulator with `options` (see zerb20-sim --help) and waits for its ports.
    // False (with the failure recorded) when it does not come up.
    [[nodiscard]] bool StartBox(const std::vector<std::string>& options = {});
    // Ends the simulator and waits until its ports have left the device lists.
    void StopBox();
    // g_communicator.Open on the simulator's ports, as the connect dialog would.
    [[nodiscard]] bool OpenLink();
    // StartBox, then OpenLink.
    [[nodiscard]] bool Connect(const std::vector<std::string>& options = {});

    // The simulator's ports in the program's device lists.
    std::string BoxInputName() const;  // where the program listens
    std::string BoxOutputName() const; // where the program sends
    std::uint32_t m_inId = 0;
    std::uint32_t m_outId = 0;

    SimProcess m_sim;
    std::string m_simName;

private:
    bool FindPorts(std::chrono::milliseconds limit);
    std::size_t m_threadsBefore = 0;
};

// Threads of this process and their names, to tell what was left running.
std::size_t CountThreads();
std::string ThreadNames();

} // namespace e2e
