/*
 * Produces the simulator's firmware as Intel HEX text. ByteAt derives each image byte from a
 * repeating text, and HexText packs those bytes into 16-byte data records between an address
 * record and the end record.
 */
#include "tests/sim/SimFirmwareFile.h"

#include <cstdio>
#include <string_view>
#include <vector>

namespace sim {

namespace {

constexpr std::string_view kText = "ZERB-20 simulator firmware V3.00 ";
constexpr std::size_t kRecordBytes = 16;

std::string Record(std::uint8_t type, std::uint16_t address, const std::vector<std::uint8_t>& data) {
    char field[3];
    std::string line = ":";
    auto put = [&](std::uint8_t byte) {
        std::snprintf(field, sizeof field, "%02X", byte);
        line += field;
    };
    // The checksum is the two's complement of the byte sum. For the end record, the bytes 00 00 00
    // 01 sum to 1, which gives FF and the line ":00000001FF".
    std::uint8_t sum = 0;
    for (const std::uint8_t byte :
         {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address & 0xFF), type}) {
        put(byte);
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    for (const std::uint8_t byte : data) {
        put(byte);
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    put(static_cast<std::uint8_t>(-sum));
    return line + "\r\n";
}

} // namespace

std::uint8_t SimFirmwareFile::ByteAt(std::uint32_t index) {
    if (index % 4 == 3)
        return 0x00;
    const std::uint32_t offset = index - kFirstByte;
    // Each four image bytes take three text characters. Offset 5 gives 1*3+1 = 4, the fifth
    // character. Since the text has no 0xFF byte, no data byte looks erased.
    return static_cast<std::uint8_t>(kText[(offset / 4 * 3 + offset % 4) % kText.size()]);
}

std::string SimFirmwareFile::HexText() {
    // The type-04 record sets the upper address bits to zero, so each 16-bit record address is the
    // image index. Indices from 0x2800 to 0x3800 fit below 0x10000.
    std::string text = Record(0x04, 0, {0x00, 0x00});
    for (std::uint32_t at = kFirstByte; at < kFirstByte + kBytes; at += kRecordBytes) {
        std::vector<std::uint8_t> data;
        for (std::uint32_t i = at; i < at + kRecordBytes; ++i)
            data.push_back(ByteAt(i));
        text += Record(0x00, static_cast<std::uint16_t>(at), data);
    }
    return text + Record(0x01, 0, {});
}

} // namespace sim
