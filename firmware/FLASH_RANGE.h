#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The run of image bytes an update programs: from the first used byte above the bootloader to
// the end of the image, gaps included.
struct FLASH_RANGE {
    uint32_t m_nStart = 0;  // image byte index
    uint32_t m_nLength = 0; // image bytes
};

std::optional<FLASH_RANGE> FindFlashRun(const std::vector<bool>& used);
