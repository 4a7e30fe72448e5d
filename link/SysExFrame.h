#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One whole frame from F0 to F7 around the given parameter and data nibbles.
std::vector<std::uint8_t> BuildSysExFrame(std::uint8_t marker, std::uint8_t command,
                                          std::span<const std::uint8_t> nibbles);
