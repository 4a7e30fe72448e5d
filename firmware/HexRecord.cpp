/*
 * Parses one Intel HEX line. It checks the shape and the digits, then decodes the fields two hex
 * characters at a time. Finally it compares the line's checksum with the two's complement of the
 * summed bytes.
 */
#include "firmware/HexRecord.h"

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Callers have checked that every character is a hexadecimal digit.
uint8_t ByteAt(std::string_view line, size_t pos) {
    return static_cast<uint8_t>(HexDigit(line[pos]) << 4 | HexDigit(line[pos + 1]));
}
} // namespace

HexLineResult ParseHexLine(std::string_view line, HexRecord& record) {
    if (line.size() < 3 || line[0] != ':')
        return HexLineResult::BadLine;
    // Checking every character here lets ByteAt assume valid digits for every field read below.
    for (size_t i = 1; i < line.size(); ++i)
        if (HexDigit(line[i]) < 0)
            return HexLineResult::BadLine;
    const size_t count = ByteAt(line, 1);
    // Besides the data there are 11 characters: ':' (1), count (2), address (4), type (2) and
    // checksum (2). A count of 16 therefore needs a 43-character line.
    if (line.size() != 2 * count + 11)
        return HexLineResult::BadLine;

    const uint8_t addressHigh = ByteAt(line, 3);
    const uint8_t addressLow = ByteAt(line, 5);
    record.address = static_cast<uint16_t>(addressHigh << 8 | addressLow);
    record.type = ByteAt(line, 7);
    record.data.resize(count);
    unsigned sum = addressHigh + addressLow + record.type + static_cast<unsigned>(count);
    for (size_t i = 0; i < count; ++i) {
        record.data[i] = ByteAt(line, 9 + 2 * i);
        sum += record.data[i];
    }
    record.checksum = ByteAt(line, 9 + 2 * count);
    // Two's complement in the low byte: a sum of 0x1F4 gives 0x0C, so a valid line's bytes plus
    // its checksum total 0 modulo 256.
    record.computedChecksum = static_cast<uint8_t>(-sum & 0xFF);
    return record.computedChecksum == record.checksum ? HexLineResult::Ok : HexLineResult::BadChecksum;
}
