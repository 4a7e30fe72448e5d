#include "platform/midi/InputPort.h"

#include <algorithm>
#include <cstring>

namespace platform::midi {

InputPort::InputPort(InHandle handle, InputCallback callback, void* instance)
    : m_handle(handle), m_callback(callback), m_instance(instance) {}

InputPort::~InputPort() {
    shutdown();
}

void InputPort::attach(std::unique_ptr<InputWire> wire) {
    m_wire = std::move(wire);
}

void InputPort::shutdown() {
    m_wire.reset();
    m_thread.stop();
}

MidiResult InputPort::health() {
    return m_wire ? m_wire->health() : MidiResult::PortVanished;
}

MidiResult InputPort::unprepare(MidiBuffer& buffer) {
    bool held = false;
    {
        std::lock_guard lock(m_mutex);
        const auto queued = std::find(m_queue.begin(), m_queue.end(), &buffer);
        if (queued != m_queue.end()) {
            m_queue.erase(queued);
            held = true;
        }
        held = m_pending.erase(&buffer) > 0 || held;
    }
    if (held)
        m_thread.flush();
    buffer.flags.store(0, std::memory_order_release);
    return held ? MidiResult::StillQueued : MidiResult::Ok;
}

MidiResult InputPort::add(MidiBuffer& buffer) {
    if (!buffer.isPrepared())
        return MidiResult::NotPrepared;
    if (buffer.isQueued())
        return MidiResult::StillQueued;
    if (const MidiResult state = health(); state != MidiResult::Ok)
        return state;
    std::lock_guard lock(m_mutex);
    buffer.bytesRecorded = 0;
    buffer.flags.store(kBufferPrepared | kBufferQueued, std::memory_order_release);
    m_queue.push_back(&buffer);
    return MidiResult::Ok;
}

MidiResult InputPort::start() {
    if (const MidiResult state = health(); state != MidiResult::Ok)
        return state;
    std::lock_guard lock(m_mutex);
    if (!m_started) {
        m_started = true;
        m_startTime = std::chrono::steady_clock::now();
    }
    return MidiResult::Ok;
}

// Returns every buffer before it returns; with none out, it does not wait for the callback thread.
MidiResult InputPort::reset() {
    bool buffersOut = false;
    {
        std::lock_guard lock(m_mutex);
        const std::uint32_t time = now();
        m_started = false;
        for (MidiBuffer* buffer : m_queue)
            postLong(buffer, {}, false, time);
        m_queue.clear();
        buffersOut = !m_pending.empty();
    }
    if (buffersOut)
        m_thread.flush();
    return MidiResult::Ok;
}

bool InputPort::holdsBuffers() {
    std::lock_guard lock(m_mutex);
    return !m_queue.empty() || !m_pending.empty();
}

void InputPort::receive(std::vector<std::uint8_t> message) {
    std::lock_guard lock(m_mutex);
    if (!m_started)
        return;
    const std::uint32_t time = now();
    for (WirePart& part : splitWireMessage(message)) {
        switch (part.kind) {
        case WirePart::Kind::Short:
        case WirePart::Kind::ShortError: {
            const InputEvent event =
                part.kind == WirePart::Kind::Short ? InputEvent::Data : InputEvent::Error;
            m_thread.post([this, event, packed = part.packed, time] {
                m_callback(m_handle, event, m_instance, packed, time);
            });
            break;
        }
        case WirePart::Kind::SysEx:
        case WirePart::Kind::SysExError:
            queueSysEx(part, time);
            break;
        }
    }
}

// One piece per queued buffer, oldest first; without a buffer the rest is dropped.
void InputPort::queueSysEx(const WirePart& part, std::uint32_t time) {
    const bool error = part.kind == WirePart::Kind::SysExError;
    std::size_t offset = 0;
    while (offset < part.bytes.size() && !m_queue.empty()) {
        MidiBuffer* buffer = m_queue.front();
        m_queue.pop_front();
        const std::size_t piece = std::min<std::size_t>(part.bytes.size() - offset, buffer->length);
        const auto first = part.bytes.begin() + static_cast<std::ptrdiff_t>(offset);
        postLong(buffer, std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(piece)), error,
                 time);
        offset += piece;
    }
}

void InputPort::postLong(MidiBuffer* buffer, std::vector<std::uint8_t> bytes, bool error,
                         std::uint32_t time) {
    m_pending.insert(buffer);
    m_thread.post(
        [this, buffer, bytes = std::move(bytes), error, time] { deliverLong(buffer, bytes, error, time); });
}

void InputPort::deliverLong(MidiBuffer* buffer, const std::vector<std::uint8_t>& bytes, bool error,
                            std::uint32_t time) {
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.count(buffer) == 0)
            return; // withdrawn meanwhile
    }
    if (!bytes.empty())
        std::memcpy(buffer->data, bytes.data(), bytes.size());
    buffer->bytesRecorded = static_cast<std::uint32_t>(bytes.size());
    m_callback(m_handle, error ? InputEvent::LongError : InputEvent::LongData, m_instance,
               reinterpret_cast<std::uintptr_t>(buffer), time);
    std::lock_guard lock(m_mutex);
    if (m_pending.erase(buffer) > 0)
        buffer->flags.store(kBufferPrepared | kBufferDone, std::memory_order_release);
}

std::uint32_t InputPort::now() const {
    if (!m_started)
        return 0;
    const auto elapsed = std::chrono::steady_clock::now() - m_startTime;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace platform::midi
