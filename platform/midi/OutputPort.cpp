#include "platform/midi/OutputPort.h"

namespace platform::midi {

OutputPort::OutputPort(OutHandle handle, OutputCallback callback, void* instance,
                       std::chrono::milliseconds stallLimit)
    : m_handle(handle), m_callback(callback), m_instance(instance), m_stallLimit(stallLimit) {}

OutputPort::~OutputPort() {
    shutdown();
}

void OutputPort::attach(std::shared_ptr<OutputWire> wire) {
    m_wire = std::move(wire);
}

void OutputPort::shutdown() {
    // A thread stuck in the wire keeps this port, and so the wire, alive until it returns.
    if (m_stalled) {
        m_thread.abandon();
        return;
    }
    m_thread.stop();
    m_wire.reset();
}

MidiResult OutputPort::health() {
    if (m_stalled || !m_wire)
        return MidiResult::PortVanished;
    return m_wire->health();
}

MidiResult OutputPort::unprepare(MidiBuffer& buffer) {
    bool held = false;
    {
        std::lock_guard lock(m_mutex);
        held = m_outstanding.erase(&buffer) > 0;
        std::erase(m_held, &buffer);
    }
    // A hand-over of these bytes may be under way: wait for it before the caller frees them.
    if (held)
        waitForThread();
    buffer.flags.store(0, std::memory_order_release);
    return held ? MidiResult::StillQueued : MidiResult::Ok;
}

MidiResult OutputPort::send(MidiBuffer& buffer) {
    if (!buffer.isPrepared())
        return MidiResult::NotPrepared;
    if (buffer.isQueued())
        return MidiResult::StillQueued;
    if (const MidiResult state = health(); state != MidiResult::Ok)
        return state;
    if (buffer.length > m_wire->maxMessageLength())
        return MidiResult::MessageTooLong;
    {
        std::lock_guard lock(m_mutex);
        buffer.flags.store(kBufferPrepared | kBufferQueued, std::memory_order_release);
        m_outstanding.insert(&buffer);
    }
    m_thread.post([self = shared_from_this(), buffer = &buffer] { self->handOver(buffer); });
    return MidiResult::Ok;
}

MidiResult OutputPort::flush() {
    {
        std::lock_guard lock(m_mutex);
        ++m_flushing;
    }
    releaseHeld();
    const bool finished = waitForThread();
    std::lock_guard lock(m_mutex);
    --m_flushing;
    return finished ? MidiResult::Ok : MidiResult::PortVanished;
}

bool OutputPort::holdsBuffers() {
    std::lock_guard lock(m_mutex);
    return !m_outstanding.empty();
}

void OutputPort::holdDone(bool hold) {
    {
        std::lock_guard lock(m_mutex);
        m_holdDone = hold;
    }
    if (!hold)
        releaseHeld();
}

void OutputPort::handOver(MidiBuffer* buffer) {
    // The wire gets a copy: a port given up while stuck in the wire may still read it later,
    // when the caller's bytes are long gone.
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard lock(m_mutex);
        if (m_outstanding.count(buffer) == 0)
            return; // withdrawn before its turn
        bytes.assign(buffer->data, buffer->data + buffer->length);
    }
    // A failed hand-over still ends the message; the port's health tells the next send.
    m_wire->send(bytes.data(), bytes.size());
    if (m_stalled)
        return; // given up on while stuck in the wire: the buffer is no longer ours
    {
        std::lock_guard lock(m_mutex);
        if (m_holdDone && m_flushing == 0) {
            m_held.push_back(buffer);
            return;
        }
    }
    notifyDone(buffer);
}

// Done is set before the notification: the output callback only signals, and the worker it
// wakes should find the header returned.
void OutputPort::notifyDone(MidiBuffer* buffer) {
    {
        std::lock_guard lock(m_mutex);
        if (m_outstanding.erase(buffer) == 0)
            return;
        buffer->flags.store(kBufferPrepared | kBufferDone, std::memory_order_release);
    }
    m_callback(m_handle, OutputEvent::Done, m_instance, reinterpret_cast<std::uintptr_t>(buffer), 0);
}

void OutputPort::releaseHeld() {
    std::vector<MidiBuffer*> held;
    {
        std::lock_guard lock(m_mutex);
        held.swap(m_held);
    }
    for (MidiBuffer* buffer : held)
        m_thread.post([self = shared_from_this(), buffer] { self->notifyDone(buffer); });
}

// A wire that never returns (RtMidi on a JACK server that died spins forever once its ring
// buffer is full) must not hang the caller: after the stall limit the port counts as vanished
// and every outstanding message is returned.
bool OutputPort::waitForThread() {
    if (m_stalled)
        return false;
    if (m_thread.flush(m_stallLimit))
        return true;
    m_stalled = true;
    std::lock_guard lock(m_mutex);
    for (MidiBuffer* buffer : m_outstanding)
        buffer->flags.store(kBufferPrepared | kBufferDone, std::memory_order_release);
    m_outstanding.clear();
    m_held.clear();
    return false;
}

} // namespace platform::midi
