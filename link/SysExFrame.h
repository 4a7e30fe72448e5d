#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One whole frame from F0 to F7 around the given parameter and data nibbles.
std::vector<std::uint8_t> BuildSysExFrame(std::uint8_t marker, std::uint8_t command,
                                          std::span<const std::uint8_t> nibbles);

// True when the message starts as the box's replies do: header and reply marker. Anything else
// (another device's message, a request coming back through a MIDI thru, a piece of a long
// message) is not a reply, whatever follows.
bool BeginsWithReplyFrame(std::span<const std::uint8_t> message);
