/*
 * Tests CompareRow, which compares a written row with the row read back and counts warnings and
 * wrong bytes. Also covers its report texts, FindFlashRun, and FlashGeometry's row and page
 * counts.
 */
#include "firmware/RowComparison.h"
#include "firmware/FLASH_RANGE.h"
#include "firmware/FlashGeometry.h"

#include <gtest/gtest.h>

#include <array>

namespace {
// One case: a row starting at byte address rowStart with a single differing byte at position, plus
// the expected warning and wrong-byte counts.
struct Pair {
    uint32_t rowStart;
    size_t position;
    uint8_t written;
    uint8_t read;
    int warnings;
    size_t wrong;
};
} // namespace

TEST(RowComparison, PhantomBlankMismatchesAndWrongBytes) {
    // A phantom position is one where rowStart + position leaves remainder 3 mod 4: 0x2803, 0x2A03
    // and 0x2A07. There, 0x00 against 0xFF is ignored, while a written 0x00 read back as 0xFF
    // elsewhere gives a warning.
    const std::vector<Pair> cases = {
        {0x2800, 3, 0x00, 0xFF, 0, 0}, // phantom byte at 0x2803: ignored
        {0x2800, 3, 0xFF, 0x00, 0, 0},
        {0x2800, 2, 0x00, 0xFF, 1, 0}, // 0x2802: a warning only
        {0x2800, 7, 0xFF, 0x00, 0, 0},
        {0x2800, 3, 0x12, 0x13, 0, 1}, // the phantom rule covers only
                                       // 0x00/0xFF
        {0x2800, 6, 0x12, 0x13, 0, 1},
        {0x2A03, 0, 0x00, 0xFF, 0, 0}, // a run starting at 0x2A03: position 0
                                       // is a phantom position
        {0x2A03, 3, 0x00, 0xFF, 1, 0},
        {0x2A03, 4, 0xFF, 0x00, 0, 0},
        {0x2800, 5, 0x80, 0x80, 0, 0},
    };
    for (const Pair& c : cases) {
        std::array<uint8_t, 256> written;
        std::array<uint8_t, 256> read;
        // Every other byte matches, so only the chosen position can differ.
        written.fill(0x44);
        read.fill(0x44);
        written[c.position] = c.written;
        read[c.position] = c.read;
        const RowComparison result = CompareRow(c.rowStart, written.data(), read.data(), 256);
        EXPECT_EQ(result.warnings, c.warnings) << std::hex << c.rowStart << " " << c.position;
        EXPECT_EQ(result.wrong.size(), c.wrong) << std::hex << c.rowStart << " " << c.position;
    }
}

TEST(RowComparison, OnlyTheCarriedBytesAreCompared) {
    std::array<uint8_t, 256> written;
    std::array<uint8_t, 256> read;
    written.fill(0xFF);
    read.fill(0x00);
    written[0] = read[0] = 0x42;
    // The length is 1, so bytes 1 to 255 differ but lie beyond the compared length.
    const RowComparison result = CompareRow(0x3000, written.data(), read.data(), 1);
    EXPECT_TRUE(result.wrong.empty());
    EXPECT_EQ(result.warnings, 0);
}

TEST(RowComparison, WrongByteReportLines) {
    std::array<uint8_t, 256> written;
    std::array<uint8_t, 256> read;
    written.fill(0);
    read.fill(0);
    written[6] = 0x12;
    read[6] = 0x13;
    written[255] = 0xAB;
    read[255] = 0x0C;
    const RowComparison result = CompareRow(0x2800, written.data(), read.data(), 256);
    ASSERT_EQ(result.wrong.size(), 2u);
    // Positions are halved onto the base program address: 0x1400 + 6/2 = 0x1403 and 0x1400 + 255/2
    // = 0x147F, printed in lowercase hex without padding.
    EXPECT_EQ(VerifyFailureLines(0x1400, result.wrong),
              (std::vector<std::string>{
                  "Error: Failed verifying flash memory at base adress [1400h]. 2 bytes wrong.",
                  "     Adr:[1403h] Wr:[12h] Rd:[13h]", "     Adr:[147fh] Wr:[abh] Rd:[ch]"}));
}

TEST(RowComparison, FailureReportJoinsMessagesWithLineEnds) {
    EXPECT_EQ(FailureReport({"a", "b"}), "ZERB-20 Update FAILED:\r\na\r\nb\r\n");
    EXPECT_EQ(FailureReport({}), "ZERB-20 Update FAILED:\r\n");
}

TEST(FlashRun, StartsAtTheFirstUsedByteAboveTheBootloader) {
    std::vector<bool> used(0x3000, false);
    used[0x100] = true;
    EXPECT_FALSE(FindFlashRun(used).has_value()) << "data below 0x2800 never reach the box";
    used[0x2A03] = true;
    const auto run = FindFlashRun(used);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->m_nStart, 0x2A03u);
    // The run reaches the end of the vector, not just the last used byte.
    EXPECT_EQ(run->m_nLength, 0x3000u - 0x2A03u);
    EXPECT_FALSE(FindFlashRun({}).has_value());
}

TEST(FlashGeometry, RowsAndPages) {
    using namespace FlashGeometry;
    // Rows are 256 bytes and pages 2048, rounded up: 76784 / 256 = 299.9 gives 300, and 76784 /
    // 2048 = 37.5 gives 38; 76784 is 0x153F0 - 0x2800.
    EXPECT_EQ(RowCount(76784), 300u);
    EXPECT_EQ(PageCount(76784), 38u);
    EXPECT_EQ(RowCount(2049), 9u);
    EXPECT_EQ(PageCount(2049), 2u);
    EXPECT_EQ(RowCount(2048), 8u);
    EXPECT_EQ(PageCount(2048), 1u);
    EXPECT_EQ(RowCount(1), 1u);
    EXPECT_EQ(ProgramAddress(0x2A03), 0x1501u);
}
