/*
 * Turns one reply into the MIDI events a host port might receive. ReplyShapeNamed maps a
 * command-line name to a shape, and ShapeReply cuts the reply or surrounds it with the bytes from
 * ForeignMessages. Only a message framed by F0 and F7 is reshaped.
 */
#include "tests/sim/ReplyShape.h"

#include "tests/sim/ForeignMessages.h"

#include <map>

namespace sim {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Needs at least two bytes, so a bare F0 F7 counts as whole.
bool IsWholeSysEx(const Bytes& message) {
    return message.size() >= 2 && message.front() == 0xF0 && message.back() == 0xF7;
}

// Copies the half-open range [from, to) of the message.
Bytes Part(const Bytes& message, std::size_t from, std::size_t to) {
    return Bytes(message.begin() + static_cast<std::ptrdiff_t>(from),
                 message.begin() + static_cast<std::ptrdiff_t>(to));
}

// Inserts the byte at size/2. For an eight-byte reply it lands at index 4, between the fourth and
// fifth bytes.
Bytes WithByteInside(const Bytes& message, std::uint8_t byte) {
    Bytes event = message;
    event.insert(event.begin() + static_cast<std::ptrdiff_t>(message.size() / 2), byte);
    return event;
}

} // namespace

// Unknown names, including the empty one, give nullopt.
std::optional<ReplyShape> ReplyShapeNamed(const std::string& name) {
    static const std::map<std::string, ReplyShape> names{
        {"whole", ReplyShape::Whole},
        {"split", ReplyShape::Split},
        {"clock-inside", ReplyShape::ClockInside},
        {"sensing-inside", ReplyShape::SensingInside},
        {"split-sensing", ReplyShape::SplitAroundSensing},
        {"foreign-before", ReplyShape::ForeignBefore},
        {"cut-before", ReplyShape::CutBefore},
    };
    const auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

std::vector<Bytes> ShapeReply(ReplyShape shape, const Bytes& message) {
    if (!IsWholeSysEx(message))
        return {message};
    // For an eight-byte reply half is 4, so Split gives bytes 0–3 and 4–7. An odd length puts the
    // extra byte into the second part.
    const std::size_t half = message.size() / 2;
    switch (shape) {
    case ReplyShape::Whole:
        break;
    case ReplyShape::Split:
        return {Part(message, 0, half), Part(message, half, message.size())};
    case ReplyShape::ClockInside:
        return {WithByteInside(message, kTimingClock)};
    case ReplyShape::SensingInside:
        return {WithByteInside(message, kActiveSensing)};
    case ReplyShape::SplitAroundSensing:
        return {Part(message, 0, half), Bytes{kActiveSensing}, Part(message, half, message.size())};
    case ReplyShape::ForeignBefore:
        return {Bytes(kIdentityReply.begin(), kIdentityReply.end()), message};
    case ReplyShape::CutBefore:
        return {Bytes(kCutSysExStart.begin(), kCutSysExStart.end()), message};
    }
    // Reached by Whole and by any value outside the listed cases.
    return {message};
}

} // namespace sim
