#pragma once

#include <cstdint>

// The box chip's program flash as the bootloader sees it. Image bytes are the loader's code
// image indexes; program address = image byte / 2.
namespace FlashGeometry {
constexpr uint32_t kBootloaderEnd = 0x2800; // image bytes below belong to the bootloader
constexpr uint32_t kRowBytes = 256;         // one write / read-back
constexpr uint32_t kPageBytes = 2048;       // one erase page
constexpr uint32_t kPhantomRemainder = 3;   // fourth byte of each instruction: no memory behind it

constexpr uint32_t RowCount(uint32_t length) {
    return (length + kRowBytes - 1) / kRowBytes;
}
constexpr uint32_t PageCount(uint32_t length) {
    return (length + kPageBytes - 1) / kPageBytes;
}
constexpr uint32_t ProgramAddress(uint32_t imageByte) {
    return imageByte / 2;
}
} // namespace FlashGeometry
