#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WrongByte {
    uint32_t address = 0; // program address
    uint8_t written = 0;
    uint8_t read = 0;
};

struct RowComparison {
    int warnings = 0; // 0x00 against 0xFF away from the phantom byte: accepted
    std::vector<WrongByte> wrong;
};

// Compares the first `count` bytes of a row that starts at image byte `rowStart`.
RowComparison CompareRow(uint32_t rowStart, const uint8_t* written, const uint8_t* read, size_t count);

// The report lines of a row with wrong bytes: the verifying text, then one line per byte.
std::vector<std::string> VerifyFailureLines(uint32_t rowAddress, const std::vector<WrongByte>& wrong);

// "ZERB-20 Update FAILED:" followed by every message, each on its own line.
std::string FailureReport(const std::vector<std::string>& messages);
