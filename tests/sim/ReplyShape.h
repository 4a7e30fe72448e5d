#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// How a reply reaches the host's input port: as one event, as a USB MIDI driver hands a long
// message over in pieces, or mixed with what the box merges from its MIDI IN (a drum machine's
// clock, another device's SysEx).
enum class ReplyShape {
    Whole,              // one event
    Split,              // two events, cut in the middle
    ClockInside,        // one event with a timing clock byte in its middle
    SensingInside,      // one event with an active sensing byte in its middle
    SplitAroundSensing, // two events with an active sensing event between them
    ForeignBefore,      // another device's identity reply, then the reply
    CutBefore,          // another device's SysEx start without its end, then the reply
};

std::optional<ReplyShape> ReplyShapeNamed(const std::string& name);

// The events that carry `message` in that shape, in order. Only a whole SysEx is shaped; anything
// else goes as it is, in one event.
std::vector<std::vector<std::uint8_t>> ShapeReply(ReplyShape shape, const std::vector<std::uint8_t>& message);

} // namespace sim
