/*
 * Sorts the raw bytes an input port hands over into parts a callback is told about: short messages
 * packed into 32 bits, SysEx kept as bytes, each marked valid or in error. splitWireMessage cuts a
 * message at its last 0xF0, and partOf judges each piece by its first byte.
 */
#include "platform/midi/WireMessage.h"

#include <algorithm>

namespace platform::midi {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;

// Length of a whole short message from its status byte; 0 when the byte cannot start one.
std::size_t shortLength(std::uint8_t status) {
    if (status < 0x80 || status == kSysExStart || status == kSysExEnd)
        return 0;
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        return 3;
    if (status < 0xE0)
        return 2;
    if (status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF2)
        return 3;
    return 1;
}

bool allData(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b < 0x80; });
}

WirePart shortPart(std::span<const std::uint8_t> bytes) {
    const std::size_t expected = shortLength(bytes.front());
    // The length must match the status exactly and every later byte must be a data byte. Packing
    // happens either way, so an error part still carries up to three bytes.
    const bool valid = expected != 0 && bytes.size() == expected && allData(bytes.subspan(1));
    return WirePart{valid ? WirePart::Kind::Short : WirePart::Kind::ShortError, packShortMessage(bytes), {}};
}

WirePart sysExPart(std::span<const std::uint8_t> bytes) {
    // Needs at least 0xF0 and 0xF7 with only data bytes between: F0 7E F7 is valid, F0 7E 90 F7 is
    // an error.
    const bool valid =
        bytes.size() >= 2 && bytes.back() == kSysExEnd && allData(bytes.subspan(1, bytes.size() - 2));
    return WirePart{valid ? WirePart::Kind::SysEx : WirePart::Kind::SysExError, 0,
                    std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

WirePart partOf(std::span<const std::uint8_t> bytes) {
    return bytes.front() == kSysExStart ? sysExPart(bytes) : shortPart(bytes);
}

} // namespace

std::uint32_t packShortMessage(std::span<const std::uint8_t> bytes) {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 3; ++i)
        packed |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return packed;
}

std::vector<WirePart> splitWireMessage(std::span<const std::uint8_t> message) {
    std::vector<WirePart> parts;
    if (message.empty())
        return parts;
    const auto last = std::find(message.rbegin(), message.rend(), kSysExStart);
    // Example: for 90 40 F0 7E F7, the reverse search stops 2 steps from rbegin, so rend - last -
    // 1 = 5 - 2 - 1 = 2, the index of the 0xF0.
    const std::size_t start =
        last == message.rend() ? 0 : static_cast<std::size_t>(message.rend() - last - 1);
    if (start > 0) {
        WirePart cut = partOf(message.first(start));
        // Whatever comes before the last 0xF0 is reported as an error even when it would parse
        // whole on its own.
        if (cut.kind == WirePart::Kind::SysEx)
            cut.kind = WirePart::Kind::SysExError;
        else if (cut.kind == WirePart::Kind::Short)
            cut.kind = WirePart::Kind::ShortError;
        parts.push_back(std::move(cut));
    }
    parts.push_back(partOf(message.subspan(start)));
    return parts;
}

} // namespace platform::midi
