#pragma once

#include <cstdint>
#include <optional>

// A reading the box reports when an analog read failed, or that it never sends for a real input.
inline constexpr std::uint16_t kNoAnalogReading = 0xFFFF;

// The heel list index (0..128, shown as index - 64) that makes the pedal's heel reading `heel`
// correspond to MIDI value 0, given the reference reading `reference` of the same jack.
// No value when either reading is missing or the reference is too small to divide by.
std::optional<int> HeelCalibIndexFromReadings(std::uint16_t heel, std::uint16_t reference);
