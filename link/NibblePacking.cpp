/*
 * Splits values into 4-bit nibbles, one per byte and least significant first, so every byte stays
 * below 0x80 as system-exclusive data must, and joins them back.
 */
#include "link/NibblePacking.h"

void PackByte(std::vector<std::uint8_t>& out, std::uint8_t value) {
    out.push_back(value & 0x0F);
    out.push_back(value >> 4);
}

void PackWord16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    PackByte(out, static_cast<std::uint8_t>(value & 0xFF));
    PackByte(out, static_cast<std::uint8_t>(value >> 8));
}

// Six nibbles cover 24 bits and higher address bits are not sent, so 0x012345 goes out as 5, 4, 3,
// 2, 1, 0.
void PackAddress24(std::vector<std::uint8_t>& out, std::uint32_t address) {
    for (int shift = 0; shift < 24; shift += 4)
        out.push_back(static_cast<std::uint8_t>((address >> shift) & 0x0F));
}

void PackBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes)
        PackByte(out, b);
}

std::uint8_t UnpackByte(const std::uint8_t* nibbles) {
    // The masks keep only the low nibble of each byte.
    return static_cast<std::uint8_t>(((nibbles[1] & 0x0F) << 4) | (nibbles[0] & 0x0F));
}

std::uint16_t UnpackWord16(const std::uint8_t* nibbles) {
    // Four nibbles, low byte first: 4, 3, 2, 1 gives 0x1234.
    return static_cast<std::uint16_t>(UnpackByte(nibbles + 2) * 256 + UnpackByte(nibbles));
}

std::uint32_t UnpackAddress24(const std::uint8_t* nibbles) {
    std::uint32_t address = 0;
    // Starts from the sixth nibble and works down, so the first nibble ends up lowest.
    for (int i = 5; i >= 0; --i)
        address = (address << 4) | (nibbles[i] & 0x0Fu);
    return address;
}

void UnpackBytes(const std::uint8_t* nibbles, std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = UnpackByte(nibbles + 2 * i);
}
