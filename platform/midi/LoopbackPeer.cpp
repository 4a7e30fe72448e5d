/*
 * Keeps one pair's state under a single mutex: the sink that the program's input wire attached,
 * and a handler or an inbox for what the program sends. send() goes towards the program, while
 * fromProgram() feeds the handler, or else the inbox that receive() drains first-in first-out.
 */
#include "platform/midi/LoopbackPeer.h"

namespace platform::midi {

LoopbackPeer::LoopbackPeer(std::string name) : m_name(std::move(name)) {}

void LoopbackPeer::send(std::vector<std::uint8_t> message) {
    std::lock_guard lock(m_mutex);
    // receive runs with the mutex held, so the sink must not call back into this peer, and
    // detachSink waits for it.
    if (m_sink != nullptr && !m_vanished)
        m_sink->receive(message);
}

void LoopbackPeer::setHandler(Handler handler) {
    std::lock_guard lock(m_mutex);
    // Kept shared, so fromProgram can run its copy outside the lock while the handler is replaced.
    m_handler = handler ? std::make_shared<Handler>(std::move(handler)) : nullptr;
}

std::optional<std::vector<std::uint8_t>> LoopbackPeer::receive(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, timeout, [&] { return !m_inbox.empty(); }))
        return std::nullopt;
    std::vector<std::uint8_t> message = std::move(m_inbox.front());
    m_inbox.pop_front();
    return message;
}

void LoopbackPeer::vanish() {
    std::lock_guard lock(m_mutex);
    m_vanished = true;
}

bool LoopbackPeer::vanished() const {
    std::lock_guard lock(m_mutex);
    return m_vanished;
}

bool LoopbackPeer::inputOpen() const {
    std::lock_guard lock(m_mutex);
    return m_sink != nullptr;
}

void LoopbackPeer::attachSink(WireSink* sink) {
    std::lock_guard lock(m_mutex);
    m_sink = sink;
}

void LoopbackPeer::detachSink() {
    std::lock_guard lock(m_mutex);
    m_sink = nullptr;
}

void LoopbackPeer::fromProgram(const std::vector<std::uint8_t>& message) {
    std::shared_ptr<Handler> handler;
    {
        std::lock_guard lock(m_mutex);
        if (m_vanished)
            return;
        // The handler is called after the lock is released, so it may answer through send()
        // without deadlock.
        handler = m_handler;
        if (!handler) {
            m_inbox.push_back(message);
            m_arrived.notify_all();
            return;
        }
    }
    (*handler)(message);
}

} // namespace platform::midi
