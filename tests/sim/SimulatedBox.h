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
};

// Runs a ZerbBox in time: each message from the host reaches the box after its wire time, and
// each answer reaches the port after its own wire time and any fault delay, on the simulator's
// own thread, never on the sender's. Without the wire model it answers at once.
class SimulatedBox {
public:
    SimulatedBox(ZerbBox& box, BoxPort& port, bool wireModel);
    ~SimulatedBox();
    SimulatedBox(const SimulatedBox&) = delete;
    SimulatedBox& operator=(const SimulatedBox&) = delete;

    // Thread-safe; the bytes are copied.
    void FromHost(const std::uint8_t* data, std::size_t length);

    // Waits until nothing is scheduled any more.
    void Drain();
    // Waits until everything due by now has been done: what has arrived is taken and what it
    // answers at once is sent. Answers due later stay scheduled.
    void SettleDue();
    // Sends the replies held back by a LateReply fault with delay kHeld, in order.
    void ReleaseHeldReplies();

private:
    using Clock = WireModel::Clock;
    void Run();

    ZerbBox& m_box;
    BoxPort& m_port;
    WireModel m_wire;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::multimap<Clock::time_point, std::function<void()>> m_queue;
    std::vector<std::vector<std::uint8_t>> m_held;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace sim
