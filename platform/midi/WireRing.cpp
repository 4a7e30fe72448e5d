/*
 * A byte ring carrying tagged, timestamped messages from a thread that must never wait to a reader
 * thread. push copies a header and the bytes at the write count and publishes them with a release
 * store. pop reads at the read count, sleeps on a signal counter while empty, and returns false
 * once close has been called and the ring is drained. Neither count is updated against a second
 * caller, so push needs one writing thread and pop one reader. Both counts only grow; buffer
 * positions are taken modulo the capacity.
 */
#include "platform/midi/WireRing.h"

#include <algorithm>
#include <cstring>

namespace platform::midi {

WireRing::WireRing(std::size_t capacity)
    : m_capacity(capacity), m_data(std::make_unique<std::uint8_t[]>(capacity)) {}

void WireRing::push(std::span<const std::uint8_t> bytes, std::uint32_t tag, std::int64_t time) {
    if (bytes.empty())
        return;
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    // Both counts only grow, so their difference is the bytes in use even after positions wrap
    // around the buffer.
    const std::size_t used = static_cast<std::size_t>(written - m_read.load(std::memory_order_acquire));
    const std::size_t free = m_capacity - used;
    // With no room past a header, nothing is written; the loss is remembered and flagged on the
    // next message that fits.
    if (free <= sizeof(Header)) {
        m_lost.store(true, std::memory_order_relaxed);
        return;
    }
    // A port that glues events may hand over a long message whose end (a reply, say) matters most.
    const std::size_t kept = std::min(bytes.size(), free - sizeof(Header));
    const bool lossBefore = m_lost.load(std::memory_order_relaxed) || kept < bytes.size();
    const Header header{static_cast<std::uint32_t>(kept), tag, time, lossBefore ? 1u : 0u, 0};
    write(written, &header, sizeof header);
    write(written + sizeof header, bytes.data() + (bytes.size() - kept), kept);
    m_lost.store(false, std::memory_order_relaxed);
    // This release store publishes header and bytes together, and pop's acquire load of m_written
    // sees them whole.
    m_written.store(written + sizeof header + kept, std::memory_order_release);
    // Wakes the reader only if it sleeps (a futex call then), never waits.
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_one();
}

bool WireRing::pop(Message& message) {
    for (;;) {
        // The signal is read before the emptiness check, so a push landing in between changes it
        // and wait returns at once instead of missing the wake-up.
        const std::uint32_t seen = m_signal.load(std::memory_order_acquire);
        const std::uint64_t at = m_read.load(std::memory_order_relaxed);
        if (m_written.load(std::memory_order_acquire) != at) {
            Header header{};
            read(at, &header, sizeof header);
            message.tag = header.tag;
            message.time = header.time;
            message.lossBefore = header.lossBefore != 0;
            message.bytes.resize(header.length);
            read(at + sizeof header, message.bytes.data(), header.length);
            message.end = at + sizeof header + header.length;
            m_read.store(message.end, std::memory_order_release);
            return true;
        }
        // Closing is looked at only once the ring is empty, so messages pushed before close are
        // still delivered.
        if (m_closed.load(std::memory_order_acquire))
            return false;
        m_signal.wait(seen, std::memory_order_acquire);
    }
}

void WireRing::close() {
    m_closed.store(true, std::memory_order_release);
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_all();
}

void WireRing::write(std::uint64_t at, const void* bytes, std::size_t length) {
    const std::size_t start = static_cast<std::size_t>(at % m_capacity);
    // A span crossing the buffer's end is copied in two pieces; otherwise the second memcpy copies
    // zero bytes.
    const std::size_t first = std::min(length, m_capacity - start);
    std::memcpy(m_data.get() + start, bytes, first);
    std::memcpy(m_data.get(), static_cast<const std::uint8_t*>(bytes) + first, length - first);
}

void WireRing::read(std::uint64_t at, void* bytes, std::size_t length) const {
    const std::size_t start = static_cast<std::size_t>(at % m_capacity);
    const std::size_t first = std::min(length, m_capacity - start);
    std::memcpy(bytes, m_data.get() + start, first);
    std::memcpy(static_cast<std::uint8_t*>(bytes) + first, m_data.get(), length - first);
}

} // namespace platform::midi
