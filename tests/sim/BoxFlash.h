#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

// The box's program flash as image bytes: two image bytes per program address, four per
// instruction, the fourth being the phantom byte that always reads 0. Programming only clears
// bits, so a row must be erased before it takes new data. The bootloader's own area is never
// touched by erase or write requests.
class BoxFlash {
public:
    static constexpr std::size_t kImageSize = 0x15800;
    static constexpr std::size_t kBootloaderEnd = 0x2800;
    static constexpr std::size_t kPageSize = 2048;
    static constexpr std::size_t kRowSize = 256;

    BoxFlash();

    void ErasePages(std::uint32_t firstPageAddress, std::uint8_t pages);
    void WriteRow(std::uint32_t address, std::span<const std::uint8_t, kRowSize> row);
    void ReadRow(std::uint32_t address, std::span<std::uint8_t, kRowSize> row) const;

    // Image bytes as the chip holds them (phantom bytes 0, addresses past the end 0xFF).
    std::uint8_t At(std::size_t imageIndex) const;
    // Loads bytes as a programmer would, bypassing the bootloader's rules (to preset a box).
    void Program(std::size_t imageIndex, std::span<const std::uint8_t> bytes);

    int erasedPages() const { return m_erasedPages; }
    int rowsWritten() const { return m_rowsWritten; }
    int refusedRequests() const { return m_refused; }

private:
    static bool IsPhantom(std::size_t index) { return index % 4 == 3; }

    std::vector<std::uint8_t> m_bytes;
    int m_erasedPages = 0;
    int m_rowsWritten = 0;
    int m_refused = 0;
};

} // namespace sim
