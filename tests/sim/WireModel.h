#pragma once

#include <chrono>
#include <cstddef>

namespace sim {

// MIDI's wire: 31,250 baud, ten bits per byte, one byte after the other in each direction.
// A message is complete at its receiver when its last byte has crossed the wire.
class WireModel {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds kByteTime{320};

    static constexpr std::chrono::microseconds TimeFor(std::size_t bytes) { return kByteTime * bytes; }

    explicit WireModel(bool enabled = false) : m_enabled(enabled) {}
    bool Enabled() const { return m_enabled; }

    // When a message the host starts sending at `sent` reaches the box.
    Clock::time_point ToBox(Clock::time_point sent, std::size_t bytes) {
        return Cross(m_toBoxFree, sent, bytes);
    }
    // When a message the box starts sending at `sent` reaches the host.
    Clock::time_point ToHost(Clock::time_point sent, std::size_t bytes) {
        return Cross(m_toHostFree, sent, bytes);
    }

private:
    Clock::time_point Cross(Clock::time_point& free, Clock::time_point sent, std::size_t bytes) {
        if (!m_enabled)
            return sent;
        const Clock::time_point start = sent > free ? sent : free;
        free = start + TimeFor(bytes);
        return free;
    }

    bool m_enabled;
    Clock::time_point m_toBoxFree{};
    Clock::time_point m_toHostFree{};
};

} // namespace sim
