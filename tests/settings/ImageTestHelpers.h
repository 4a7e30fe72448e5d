/*
 * Reads, fills and diffs the raw image of any EEBASE, so tests can see exactly which byte offsets
 * a setter wrote.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "settings/EEBASE.h"

inline std::vector<uint8_t> ImageBytes(EEBASE& settings) {
    return {settings.GetImage(), settings.GetImage() + settings.GetImageSize()};
}

inline void FillImage(EEBASE& settings, uint8_t value) {
    std::memset(settings.GetImage(), value, static_cast<size_t>(settings.GetImageSize()));
}

// The bytes that differ from `before`, by offset, with their new values.
inline std::map<int, uint8_t> ChangedBytes(const std::vector<uint8_t>& before, EEBASE& settings) {
    std::map<int, uint8_t> changed;
    const std::vector<uint8_t> after = ImageBytes(settings);
    // before must be at least as long as the image, since it is indexed by the image's offsets.
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i])
            changed[static_cast<int>(i)] = after[i];
    return changed;
}
