#pragma once

// A simulated ZERB-20 on the in-process loopback MIDI backend, for tests of everything that
// talks to the box through g_communicator. One call sets it all up:
//
//     sim::LoopbackBox box;                                  // firmware 3.0, memory all zero
//     sim::LoopbackBox boot({.mode = sim::BoxMode::Bootloader, .blMajor = 1, .blMinor = 4});
//     box.Box().SetMemory(image);                            // preset the settings memory
//     box.Box().AddFault({.fault = sim::Fault::NoReply, .command = CMD_READ_MEMORY, .times = 3});
//     box.OpenCommunicator();                                // g_communicator.Open on the box's ports
//     ... run the code under test; inspect box.Box().Memory(), .Requests(), .FlashAt(i) ...
//
// The loopback backend is the MIDI service's current backend while the object lives; the
// destructor closes g_communicator first. Devices: input id 0 and output id 0 are the box.
//
// Timing: without the wire model the box answers at once, on its own thread. Unless a
// ScopedReplyTiming is already in force, the box brings its own, whose pauses are Settle (a silent
// box then costs about 42 x 5 ms instead of 3 s); one made after the box stacks on top of it. With
// the wire model (second argument true) the answers take MIDI's wire time and the real 75/1000 ms
// timing works as with a box on a cable.

#include "tests/sim/ReplyTimingOverride.h"
#include "tests/sim/SimulatedBox.h"
#include "tests/sim/ZerbBox.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform::midi {
class LoopbackBackend;
class LoopbackPeer;
class ScopedMidiBackend;
} // namespace platform::midi

namespace sim {

class LoopbackBox {
public:
    explicit LoopbackBox(const BoxConfig& config = {}, bool wireModel = false, std::string name = "ZERB-20");
    ~LoopbackBox();
    LoopbackBox(const LoopbackBox&) = delete;
    LoopbackBox& operator=(const LoopbackBox&) = delete;

    ZerbBox& Box() { return m_box; }
    SimulatedBox& Simulation() { return *m_simulation; }
    platform::midi::LoopbackBackend& Backend() { return *m_backend; }
    platform::midi::LoopbackPeer& Peer() { return *m_peer; }

    // g_communicator.Open on the box's input and output devices.
    void OpenCommunicator();
    // Waits until every answer the box has scheduled has gone out.
    void Drain() { m_simulation->Drain(); }
    // Waits (at most `limit`) until every message the program has sent so far has reached the box,
    // then Drain: what the box answers to them is on its way to the program.
    void AwaitAnswers(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // A pause of the reply wait for tests: what the program has sent reaches the box, what the box
    // owes by now reaches the program, then a few milliseconds for it to come into a buffer,
    // however busy the machine is. Answers due later (a late reply, wire time) keep their time.
    void Settle();
    // Waits (at most `limit`) until the box has received `count` requests of the command, and
    // answers how many it has received.
    std::size_t WaitForRequests(std::uint8_t command, std::size_t count,
                                std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    class PeerPort;

    ZerbBox m_box;
    std::shared_ptr<platform::midi::LoopbackBackend> m_backend;
    std::unique_ptr<platform::midi::ScopedMidiBackend> m_use;
    std::shared_ptr<platform::midi::LoopbackPeer> m_peer;
    std::unique_ptr<PeerPort> m_port;
    std::unique_ptr<SimulatedBox> m_simulation;
    std::unique_ptr<ScopedReplyTiming> m_timing;
};

} // namespace sim
