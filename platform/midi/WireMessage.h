#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::midi {

// One message as a port delivers it, sorted into what a callback is told.
struct WirePart {
    enum class Kind { Short, ShortError, SysEx, SysExError };
    Kind kind;
    std::uint32_t packed = 0;        // Short and ShortError: status in the low byte
    std::vector<std::uint8_t> bytes; // SysEx and SysExError
};

// A SysEx cut short is glued by some ports to the next message, so a message is resynchronised
// on its last 0xF0: what comes before is reported as an error, the rest as a message of its own.
std::vector<WirePart> splitWireMessage(std::span<const std::uint8_t> message);

// Status in the low byte, then up to two data bytes.
std::uint32_t packShortMessage(std::span<const std::uint8_t> bytes);

} // namespace platform::midi
