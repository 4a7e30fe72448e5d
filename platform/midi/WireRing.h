#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::midi {

// Hands wire messages from the thread a port delivers on (JACK's process thread, for one) to an
// ordinary thread. The writer never locks, allocates or waits: a message that does not fit keeps
// only its last bytes that do (or is lost whole), and the next message kept says that bytes were
// lost before it. One writer at a time, one reader.
class WireRing {
public:
    struct Message {
        std::uint32_t tag = 0; // the writer's, e.g. which start of input it came in
        std::int64_t time = 0; // the writer's, e.g. when it came
        bool lossBefore = false;
        std::vector<std::uint8_t> bytes;
        std::uint64_t end = 0; // where the next message starts: compare with written()
    };

    explicit WireRing(std::size_t capacity);
    WireRing(const WireRing&) = delete;
    WireRing& operator=(const WireRing&) = delete;

    void push(std::span<const std::uint8_t> bytes, std::uint32_t tag, std::int64_t time);
    // Where the messages pushed so far end.
    std::uint64_t written() const { return m_written.load(std::memory_order_acquire); }
    // Waits for the next message; false once closed and every message was read.
    bool pop(Message& message);
    void close();

private:
    struct Header {
        std::uint32_t length;
        std::uint32_t tag;
        std::int64_t time;
        std::uint32_t lossBefore;
        std::uint32_t unused;
    };

    void write(std::uint64_t at, const void* bytes, std::size_t length);
    void read(std::uint64_t at, void* bytes, std::size_t length) const;

    const std::size_t m_capacity;
    const std::unique_ptr<std::uint8_t[]> m_data;
    std::atomic<std::uint64_t> m_written{0}; // bytes ever written, moved by the writer only
    std::atomic<std::uint64_t> m_read{0};    // bytes ever read, moved by the reader only
    std::atomic<bool> m_lost{false};         // the writer's: bytes lost since the last message kept
    std::atomic<std::uint32_t> m_signal{0};  // counts pushes and the close, for the reader to wait on
    std::atomic<bool> m_closed{false};
};

} // namespace platform::midi
