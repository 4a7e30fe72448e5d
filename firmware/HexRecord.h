#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One line of an Intel HEX file, split into its fields.
struct HexRecord {
    uint16_t address = 0;
    uint8_t type = 0;
    std::vector<uint8_t> data;
    uint8_t checksum = 0;         // the line's own field
    uint8_t computedChecksum = 0; // two's complement of the sum of the other fields
};

enum class HexLineResult { Ok, BadLine, BadChecksum };

// The line (without its line end) must be ':' followed only by hexadecimal digits, exactly
// 2n + 11 characters for a byte count n; fields are then checked against the checksum.
HexLineResult ParseHexLine(std::string_view line, HexRecord& record);
