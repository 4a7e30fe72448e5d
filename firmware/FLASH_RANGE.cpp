/*
 * Scans the used flags upward from kBootloaderEnd; the first set flag starts a range that reaches
 * the vector's end, and otherwise the result is nullopt.
 */
#include "firmware/FLASH_RANGE.h"

#include "firmware/FlashGeometry.h"

std::optional<FLASH_RANGE> FindFlashRun(const std::vector<bool>& used) {
    for (size_t j = FlashGeometry::kBootloaderEnd; j < used.size(); ++j)
        if (used[j])
            return FLASH_RANGE{static_cast<uint32_t>(j), static_cast<uint32_t>(used.size() - j)};
    return std::nullopt;
}
