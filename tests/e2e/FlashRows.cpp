/*
 * Checks, row by row, that flash read back over g_communicator matches an image function byte for
 * byte.
 */
#include "tests/e2e/FlashRows.h"

#include "link/CMIDICommunicator.h"

#include <gtest/gtest.h>

namespace e2e {

void ExpectFlashRowsHold(std::uint32_t rows, std::uint8_t (*imageByte)(std::uint32_t)) {
    for (std::uint32_t row = 0; row < rows; ++row) {
        // Each row spans 256 bytes, so row 1 starts at 0x2900.
        const std::uint32_t start = 0x2800 + row * 256;
        std::uint8_t held[256];
        // The read is addressed by half the byte address, so 0x2800 becomes 0x1400.
        ASSERT_EQ(g_communicator.ReadFlashRow(start / 2, held), 1) << "row " << row;
        for (std::uint32_t p = 0; p < 256; ++p)
            ASSERT_EQ(held[p], imageByte(start + p)) << "image byte " << start + p;
    }
}

} // namespace e2e
