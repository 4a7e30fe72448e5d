/*
 * Checks a read-back flash row against the bytes written and formats failure text. A differing
 * byte is either a tolerated blank mismatch or is recorded with its program address. A blank
 * mismatch counts as a warning unless it falls on the phantom position. The report functions turn
 * the records into lines.
 */
#include "firmware/RowComparison.h"

#include "firmware/FlashGeometry.h"

#include <cstdio>

namespace {
// A flash cell that reads 0xFF where 0x00 was written (or the reverse) is accepted: erased and
// unprogrammable positions show up that way.
bool IsBlankMismatch(uint8_t a, uint8_t b) {
    return (a == 0x00 && b == 0xFF) || (a == 0xFF && b == 0x00);
}
} // namespace

RowComparison CompareRow(uint32_t rowStart, const uint8_t* written, const uint8_t* read, size_t count) {
    RowComparison result;
    const uint32_t rowAddress = FlashGeometry::ProgramAddress(rowStart);
    for (size_t p = 0; p < count; ++p) {
        const uint8_t w = written[p];
        const uint8_t r = read[p];
        if (w == r)
            continue;
        if (IsBlankMismatch(w, r)) {
            // An image byte whose index leaves remainder 3 modulo 4 is the phantom byte, and its
            // mismatch passes without a warning. For example, rowStart 0x2800 with p = 7 gives
            // 0x2807, remainder 3.
            if ((rowStart + p) % 4 != FlashGeometry::kPhantomRemainder)
                ++result.warnings;
            continue;
        }
        // p / 2 follows the image-to-program halving: p = 5 in a row starting at 0x2800 gives
        // 0x1400 + 2 = 0x1402.
        result.wrong.push_back({rowAddress + static_cast<uint32_t>(p / 2), w, r});
    }
    return result;
}

std::vector<std::string> VerifyFailureLines(uint32_t rowAddress, const std::vector<WrongByte>& wrong) {
    std::vector<std::string> lines;
    char text[120];
    std::snprintf(text, sizeof text,
                  "Error: Failed verifying flash memory at base adress [%xh]. %d bytes wrong.", rowAddress,
                  static_cast<int>(wrong.size()));
    lines.emplace_back(text);
    for (const WrongByte& byte : wrong) {
        std::snprintf(text, sizeof text, "     Adr:[%xh] Wr:[%xh] Rd:[%xh]", byte.address, byte.written,
                      byte.read);
        lines.emplace_back(text);
    }
    return lines;
}

std::string FailureReport(const std::vector<std::string>& messages) {
    // Every line of the report, the heading included, ends with CR LF.
    std::string report = "ZERB-20 Update FAILED:\r\n";
    for (const std::string& message : messages)
        report += message + "\r\n";
    return report;
}
