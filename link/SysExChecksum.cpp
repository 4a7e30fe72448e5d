/*
 * Derives the 7-bit frame checksum; for example, bytes 05 10 sum to 21, so it answers 107, and 21
 * + 107 = 128.
 */
#include "link/SysExChecksum.h"

std::uint8_t SysExChecksum(const std::uint8_t* data, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum = (sum + data[i]) % 256;
        if (sum > 128)
            sum -= 128;
    }
    return sum == 0 ? 0 : static_cast<std::uint8_t>((128 - sum) & 0x7F);
}
