/*
 * Builds Intel HEX text for tests. Record formats one line from the count, the 16-bit address, the
 * type, the data bytes and a checksum. UpperAddress and Data wrap it as type-4 and type-0 records.
 * Span walks an address range and writes a new type-4 record whenever the upper 16 bits change.
 * FullImage joins these into a whole image ending in the end record.
 */
#include "HexText.h"

#include <cstdio>

namespace HexText {
std::string Record(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    char field[16];
    std::string line = ":";
    unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(field, sizeof field, "%02X%04X%02X", static_cast<unsigned>(data.size()), address, type);
    line += field;
    for (uint8_t byte : data) {
        std::snprintf(field, sizeof field, "%02X", byte);
        line += field;
        sum += byte;
    }
    // Unsigned negation, then the low byte, makes all bytes of the line sum to zero mod 256; for
    // the end record the sum is 1, which gives FF.
    std::snprintf(field, sizeof field, "%02X", -sum & 0xFF);
    return line + field + "\n";
}

std::string UpperAddress(uint16_t upper) {
    return Record(4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper & 0xFF)});
}

std::string Span(uint32_t from, uint32_t to, uint8_t (*value)(uint32_t), uint32_t recordBytes) {
    std::string text;
    uint32_t upper = 0;
    for (uint32_t a = from; a < to; a += recordBytes) {
        if (a >> 16 != upper) {
            upper = a >> 16;
            text += UpperAddress(static_cast<uint16_t>(upper));
        }
        std::vector<uint8_t> data;
        for (uint32_t i = a; i < to && i < a + recordBytes; ++i)
            data.push_back(value(i));
        text += Data(static_cast<uint16_t>(a & 0xFFFF), data);
    }
    return text;
}

std::string FullImage() {
    std::string text = UpperAddress(0) + Span(0, 0x153F0, FullImageByte);
    // Byte address 0x157F0 in this segment is twice the device's configuration address 0xABF8.
    text += UpperAddress(1);
    // CW4, CW3, CW2, CW1: low, middle, high byte and a fourth byte each.
    text += Data(0x57F0, {0xA5, 0x00, 0x00, 0x00, 0x1F, 0xEF, 0x00, 0x00});
    text += Data(0x57F8, {0xF7, 0xFF, 0x00, 0x00, 0xDF, 0x7B, 0x00, 0x00});
    return text + End() + "\n";
}
} // namespace HexText
