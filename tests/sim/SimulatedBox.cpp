/*
 * Runs box work on one background thread in time order. FromHost schedules the request's arrival
 * in a time-ordered multimap, the thread runs each entry once it is due, and the box's answers are
 * then scheduled in turn for the port. m_lock guards the queue, the held replies and the wire
 * model, while the box itself is called with the lock released. Drain and SettleDue let a test
 * wait until the queue is empty or until nothing due is left.
 */
#include "tests/sim/SimulatedBox.h"

namespace sim {

// m_thread is declared last, so every other member is built before Run starts.
SimulatedBox::SimulatedBox(ZerbBox& box, BoxPort& port, bool wireModel)
    : m_box(box), m_port(port), m_wire(wireModel), m_thread([this] { Run(); }) {}

// Entries still queued when Run sees m_stop are dropped, not run.
SimulatedBox::~SimulatedBox() {
    {
        std::lock_guard guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SimulatedBox::FromHost(const std::uint8_t* data, std::size_t length) {
    std::vector<std::uint8_t> message(data, data + length);
    std::lock_guard guard(m_lock);
    const Clock::time_point arrival = m_wire.ToBox(Clock::now(), length);
    m_queue.emplace(arrival, [this, message = std::move(message)] {
        const Clock::time_point now = Clock::now();
        for (BoxOutput& out : m_box.Receive(message)) {
            if (out.kind == BoxOutput::Kind::Vanish) {
                m_port.Vanish();
                continue;
            }
            // The lock is taken per output because Receive and Vanish run unlocked, and each
            // wire-model call moves its free time on.
            std::lock_guard inner(m_lock);
            if (out.delay == kHeld) {
                m_held.push_back(std::move(out.bytes));
                continue;
            }
            const Clock::time_point at = m_wire.ToHost(now + out.delay, out.bytes.size());
            m_queue.emplace(at, [this, bytes = std::move(out.bytes)] { m_port.Send(bytes); });
        }
    });
    m_wake.notify_all();
}

void SimulatedBox::Drain() {
    std::unique_lock guard(m_lock);
    // m_busy counts too: the running action has already left the queue but may still add to it.
    m_wake.wait(guard, [this] { return m_queue.empty() && !m_busy; });
}

void SimulatedBox::SettleDue() {
    std::unique_lock guard(m_lock);
    m_wake.wait(guard,
                [this] { return !m_busy && (m_queue.empty() || m_queue.begin()->first > Clock::now()); });
}

void SimulatedBox::ReleaseHeldReplies() {
    std::lock_guard guard(m_lock);
    for (std::vector<std::uint8_t>& bytes : m_held) {
        const Clock::time_point at = m_wire.ToHost(Clock::now(), bytes.size());
        m_queue.emplace(at, [this, bytes = std::move(bytes)] { m_port.Send(bytes); });
    }
    m_held.clear();
    m_wake.notify_all();
}

void SimulatedBox::Run() {
    std::unique_lock guard(m_lock);
    while (!m_stop) {
        if (m_queue.empty()) {
            m_wake.wait(guard);
            continue;
        }
        const auto first = m_queue.begin();
        if (first->first > Clock::now()) {
            m_wake.wait_until(guard, first->first);
            continue;
        }
        std::function<void()> action = std::move(first->second);
        m_queue.erase(first);
        m_busy = true;
        guard.unlock();
        action();
        guard.lock();
        m_busy = false;
        m_wake.notify_all();
    }
}

} // namespace sim
