/*
 * Simulates program flash as a byte image in which addresses count two-byte words and erased bytes
 * read 0xFF. The constructor zeroes every fourth byte, and bytes that IsPhantom marks stay 0x00
 * through erases, writes and programming. Erases and row writes that start below kBootloaderEnd
 * are refused and counted. Row writes can only clear bits, so new data lands fully only on an
 * erased row. Program sets bytes directly.
 */
#include "tests/sim/BoxFlash.h"

namespace sim {

BoxFlash::BoxFlash() : m_bytes(kImageSize, 0xFF) {
    for (std::size_t i = 3; i < kImageSize; i += 4)
        m_bytes[i] = 0x00;
}

void BoxFlash::ErasePages(std::uint32_t firstPageAddress, std::uint8_t pages) {
    // Doubles the word address to a byte index, then rounds down to the start of its page.
    const std::size_t start = (std::size_t{firstPageAddress} * 2) / kPageSize * kPageSize;
    if (start < kBootloaderEnd) {
        ++m_refused;
        return;
    }
    for (std::size_t page = 0; page < pages; ++page) {
        const std::size_t begin = start + page * kPageSize;
        // Pages past the end of the image are dropped without being counted as refused.
        if (begin >= kImageSize)
            break;
        for (std::size_t i = begin; i < begin + kPageSize; ++i)
            m_bytes[i] = IsPhantom(i) ? 0x00 : 0xFF;
        ++m_erasedPages;
    }
}

void BoxFlash::WriteRow(std::uint32_t address, std::span<const std::uint8_t, kRowSize> row) {
    const std::size_t start = std::size_t{address} * 2;
    if (start < kBootloaderEnd) {
        ++m_refused;
        return;
    }
    for (std::size_t p = 0; p < kRowSize && start + p < kImageSize; ++p) {
        if (!IsPhantom(start + p))
            m_bytes[start + p] &= row[p];
    }
    ++m_rowsWritten;
}

void BoxFlash::ReadRow(std::uint32_t address, std::span<std::uint8_t, kRowSize> row) const {
    const std::size_t start = std::size_t{address} * 2;
    for (std::size_t p = 0; p < kRowSize; ++p)
        row[p] = At(start + p);
}

std::uint8_t BoxFlash::At(std::size_t imageIndex) const {
    // Reads past the image answer 0xFF, the erased value.
    return imageIndex < kImageSize ? m_bytes[imageIndex] : 0xFF;
}

void BoxFlash::Program(std::size_t imageIndex, std::span<const std::uint8_t> bytes) {
    for (std::size_t p = 0; p < bytes.size() && imageIndex + p < kImageSize; ++p)
        m_bytes[imageIndex + p] = IsPhantom(imageIndex + p) ? 0x00 : bytes[p];
}

} // namespace sim
