#pragma once

#include "tests/sim/WireModel.h"
#include "tests/sim/ZerbBox.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace sim {

// Where the box's output goes: the loopback backend's ports or real MIDI ports.
class BoxPort {
public:
    virtual ~BoxPort() = default;
    virtual void Send(const std::vector<std::uint8_t>& message) = 0;
    virtual void Vanish() = 0;
    // Waits until what the host has sent so far has reached the box and what the box has sent
    // has reached the host. Only an in-process port can tell; a real one does nothing.
    virtual void Flush() {}
};

// Runs a ZerbBox in time: each message from the host reaches the box after its wire time, and
// each answer reaches the port after its own wire time and any fault delay, on the simulator's
// own thread, never on the sender's.
//
// Gated, answers wait until the host is listening (DeliverGated, called from the reply wait's
// pause in tests): without wire time, an in-process box would answer before the host had
// started recording, which no box on a MIDI cable can do.
class SimulatedBox {
public:
    SimulatedBox(ZerbBox& box, BoxPort& port, bool wireModel, bool gated = false);
    ~SimulatedBox();
    SimulatedBox(const SimulatedBox&) = delete;
    SimulatedBox& operator=(const SimulatedBox&) = delete;

    // Thread-safe; the bytes are copied.
    void FromHost(const std::uint8_t* data, std::size_t length);

    // Waits until nothing is scheduled any more.
    void Drain();
    // Sends the replies held back by a LateReply fault with delay kHeld, in order.
    void ReleaseHeldReplies();
    // Lets the answers waiting at the gate go out, in order.
    void DeliverGated();
    // DeliverGated on every gated box that exists.
    static void DeliverAllGated();
    // Lets out every answer the box owes by now and waits until it has reached the host: what
    // the host sent is taken in, answered, let through the gate and delivered, however busy the
    // machine. Answers due later (a late reply, wire time) are left to their time.
    void Settle();
    // Settle on every gated box that exists.
    static void SettleAllGated();

private:
    using Clock = WireModel::Clock;
    void Out(std::vector<std::uint8_t> bytes, bool throughGate);
    void Run();
    void WaitUntilNothingDue();

    ZerbBox& m_box;
    BoxPort& m_port;
    WireModel m_wire;
    const bool m_gated;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::function<void()>> m_queue;
    std::vector<std::vector<std::uint8_t>> m_held;
    std::vector<std::vector<std::uint8_t>> m_atGate;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace sim
