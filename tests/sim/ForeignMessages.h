#pragma once

#include <array>
#include <cstdint>

// What other MIDI devices put on the wire that the box merges into its replies, or that other JACK
// clients send to the same input: messages the program must take for what they are and ignore.
namespace sim {

// A synthesizer's answer to an identity request (universal non-real-time SysEx).
inline constexpr std::array<std::uint8_t, 15> kIdentityReply = {
    0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x43, 0x00, 0x41, 0x52, 0x06, 0x00, 0x00, 0x00, 0x7F, 0xF7};

// The start of a device's SysEx whose end never came: the device was switched off, or its cable
// pulled, in the middle of it.
inline constexpr std::array<std::uint8_t, 5> kCutSysExStart = {0xF0, 0x43, 0x10, 0x4C, 0x00};

inline constexpr std::uint8_t kTimingClock = 0xF8;
inline constexpr std::uint8_t kActiveSensing = 0xFE;

} // namespace sim
