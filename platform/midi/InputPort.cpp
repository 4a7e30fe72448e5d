/*
 * Wire bytes are parsed either at once on the wire's thread under m_mutex or, when handed off,
 * copied into the ring and parsed by the reader thread under the same mutex. The parser calls
 * shortMessage, frontBufferLength and sysExPiece back with that mutex held, and they post
 * notifications to the callback thread. A SysEx buffer moves from m_queue to m_pending when its
 * notification is posted. It leaves m_pending when deliverLong ends or when it is withdrawn.
 */
#include "platform/midi/InputPort.h"

#include <algorithm>
#include <cstring>

namespace platform::midi {

namespace {

// Holds what a busy machine may leave unread for a while, and a SysEx that a port glued whole
// from many events up to the end of a reply in it.
constexpr std::size_t kRingCapacity = 256 * 1024;

} // namespace

InputPort::InputPort(InHandle handle, InputCallback callback, void* instance, bool handOff)
    : m_handle(handle), m_callback(callback), m_instance(instance),
      m_ring(handOff ? std::make_unique<WireRing>(kRingCapacity) : nullptr) {
    // The reader starts only in the body, once every member it parses into, the callback thread
    // included, exists.
    if (m_ring)
        m_reader = std::thread([this] { readWire(); });
}

InputPort::~InputPort() {
    shutdown();
}

void InputPort::attach(std::unique_ptr<InputWire> wire) {
    m_wire = std::move(wire);
}

void InputPort::shutdown() {
    // Destroying the wire stops receive calls, and closing the ring ends the reader's loop.
    // Joining the reader before stopping the callback thread lets the callbacks it posted while
    // parsing still run.
    m_wire.reset();
    if (m_ring)
        m_ring->close();
    if (m_reader.joinable())
        m_reader.join();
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
            // The front buffer is the one a collecting SysEx fills, so that SysEx is dropped and
            // its rest skipped rather than spilled into the next buffer.
            if (queued == m_queue.begin() && m_parser.collecting())
                m_parser.dropSysEx();
            m_queue.erase(queued);
            held = true;
        }
        // A deliverLong already posted for this buffer finds it gone from m_pending and leaves it
        // untouched.
        held = m_pending.erase(&buffer) > 0 || held;
    }
    // Flushed outside the lock, since that deliverLong takes m_mutex first and could otherwise
    // never finish.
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
    // Only the first start after a reset bumps the session and restarts the clock; a second start
    // keeps times counting from the first.
    if (!m_started) {
        m_started = true;
        m_session.fetch_add(1, std::memory_order_release);
        m_startTime = std::chrono::steady_clock::now();
    }
    return MidiResult::Ok;
}

// Returns every buffer before it returns; with none out, it does not wait for the callback thread.
// What the wire handed over before the reset is parsed first, so a short message that came before
// it still reaches the callback, as it did while input ran.
MidiResult InputPort::reset() {
    bool buffersOut = false;
    {
        std::unique_lock lock(m_mutex);
        if (m_ring) {
            const std::uint64_t handedOver = m_ring->written();
            // Waits, with the mutex released, until the reader has parsed everything written so
            // far. With written() at 900 and m_parsedUpTo at 640, it waits until a message ending
            // at 900 or later is parsed; a closed ring also ends the wait.
            m_parsed.wait(lock, [&] { return m_parsedUpTo >= handedOver || m_readerDone; });
        }
        // Taken before m_started goes false; 0 when input never started.
        const std::uint32_t time = m_started ? elapsedSinceStart() : 0;
        m_started = false;
        m_session.fetch_add(1, std::memory_order_release);
        m_parser.dropSysEx();
        for (MidiBuffer* buffer : m_queue)
            postLong(buffer, {}, false, time);
        m_queue.clear();
        buffersOut = !m_pending.empty();
    }
    // Inside a callback, flush returns at once and these buffers are delivered after that callback
    // ends.
    if (buffersOut)
        m_thread.flush();
    return MidiResult::Ok;
}

bool InputPort::holdsBuffers() {
    std::lock_guard lock(m_mutex);
    return !m_queue.empty() || !m_pending.empty();
}

// On the wire's thread. Through the ring it only copies the bytes and wakes the reader.
void InputPort::receive(std::span<const std::uint8_t> message) {
    const auto came = std::chrono::steady_clock::now();
    if (m_ring) {
        // The session at arrival travels with the bytes, which is how readWire tells bytes from
        // before a start or reset.
        m_ring->push(message, m_session.load(std::memory_order_acquire), came.time_since_epoch().count());
        return;
    }
    std::lock_guard lock(m_mutex);
    parse(message, m_started, came);
}

void InputPort::readWire() {
    WireRing::Message message;
    while (m_ring->pop(message)) {
        std::lock_guard lock(m_mutex);
        // Bytes of an earlier session are parsed without delivery, which keeps the stream's state
        // and makes feed drop a SysEx under way.
        const bool deliver = m_started && message.tag == m_session.load(std::memory_order_relaxed);
        if (message.lossBefore)
            m_parser.lose();
        using std::chrono::steady_clock;
        parse(message.bytes, deliver, steady_clock::time_point(steady_clock::duration(message.time)));
        m_parsedUpTo = message.end;
        m_parsed.notify_all();
    }
    std::lock_guard lock(m_mutex);
    // Wakes a reset waiting for a position the closed ring will never reach.
    m_readerDone = true;
    m_parsed.notify_all();
}

void InputPort::parse(std::span<const std::uint8_t> bytes, bool deliver,
                      std::chrono::steady_clock::time_point came) {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(came - m_startTime);
    // A message 1500.4 ms after start gets 1500, since duration_cast truncates; one before start,
    // or one not delivered, gets 0. It is set before feed, whose sink callbacks read it.
    m_messageTime = deliver && since.count() > 0 ? static_cast<std::uint32_t>(since.count()) : 0;
    m_parser.feed(bytes, deliver);
}

void InputPort::shortMessage(std::uint32_t packed, bool valid) {
    // The time is captured now, because m_messageTime changes with the next message.
    m_thread.post([this, event = valid ? InputEvent::Data : InputEvent::Error, packed, time = m_messageTime] {
        m_callback(m_handle, event, m_instance, packed, time);
    });
}

std::size_t InputPort::frontBufferLength() {
    return m_queue.empty() ? 0 : m_queue.front()->length;
}

void InputPort::sysExPiece(std::vector<std::uint8_t> bytes, bool valid) {
    if (m_queue.empty())
        return;
    MidiBuffer* buffer = m_queue.front();
    m_queue.pop_front();
    postLong(buffer, std::move(bytes), !valid, m_messageTime);
}

void InputPort::postLong(MidiBuffer* buffer, std::vector<std::uint8_t> bytes, bool error,
                         std::uint32_t time) {
    // Callers hold m_mutex, so unprepare never sees a buffer that is in neither m_queue nor
    // m_pending.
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
    // The copy and the callback run without m_mutex, so the callback may call add, unprepare or
    // reset. A piece never exceeds the buffer length the parser asked for.
    if (!bytes.empty())
        std::memcpy(buffer->data, bytes.data(), bytes.size());
    buffer->bytesRecorded = static_cast<std::uint32_t>(bytes.size());
    m_callback(m_handle, error ? InputEvent::LongError : InputEvent::LongData, m_instance,
               reinterpret_cast<std::uintptr_t>(buffer), time);
    std::lock_guard lock(m_mutex);
    // Only a buffer still pending is marked done; one unprepared during its own callback ends with
    // flags 0.
    if (m_pending.erase(buffer) > 0)
        buffer->flags.store(kBufferPrepared | kBufferDone, std::memory_order_release);
}

std::uint32_t InputPort::elapsedSinceStart() const {
    const auto elapsed = std::chrono::steady_clock::now() - m_startTime;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace platform::midi
