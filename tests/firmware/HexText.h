#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds Intel HEX lines for tests.
namespace HexText {
std::string Record(uint8_t type, uint16_t address, const std::vector<uint8_t>& data);
inline std::string Data(uint16_t address, const std::vector<uint8_t>& data) {
    return Record(0, address, data);
}
std::string UpperAddress(uint16_t upper);
inline const char* End() {
    return ":00000001FF";
}

// Data records of `recordBytes` bytes each covering image bytes [from, to), value = f(index),
// with extended-address records wherever the upper 16 bits change; no end record.
std::string Span(uint32_t from, uint32_t to, uint8_t (*value)(uint32_t), uint32_t recordBytes = 16);

// A file for the box's chip: code from 0 to 0x153F0 (byte i holds i * 7 + 1, the phantom
// byte 0) and the four configuration words, then the end record.
std::string FullImage();
inline uint8_t FullImageByte(uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 7 + 1);
}
} // namespace HexText
