#pragma once

#include <cstddef>
#include <cstdint>

// The 7-bit value that makes the covered bytes plus the checksum a multiple of 128.
// The covered bytes are the command code and every parameter and data byte.
std::uint8_t SysExChecksum(const std::uint8_t* data, std::size_t count);
