#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Checks of an accepted reply after the command echo, and the unpacking of its data.
// Each fails on a reply shorter than the command's layout, so no byte past what arrived is read,
// and writes its outputs only on success.

struct BoxVersions {
    std::uint8_t blMajor = 0;
    std::uint8_t blMinor = 0;
    std::uint8_t fwMajor = 0;
    std::uint8_t fwMinor = 0;
};

bool IsCommandEcho(const std::uint8_t* reply, std::uint8_t command);
bool DecodeVersionReply(const std::uint8_t* reply, std::size_t length, BoxVersions& versions);
bool DecodeReadFlashReply(const std::uint8_t* reply, std::size_t length, std::uint32_t address,
                          std::span<std::uint8_t, 256> row);
bool DecodeReadAnalogReply(const std::uint8_t* reply, std::size_t length, std::uint16_t& value);
bool DecodeReadMemoryReply(const std::uint8_t* reply, std::size_t length, std::uint8_t offset,
                           std::span<std::uint8_t, 32> block);
