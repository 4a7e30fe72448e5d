#pragma once

#include <cstdint>
#include <string>

// What the firmware page shows and says, apart from its window.
namespace FirmwarePageRules {
struct Visibility {
    bool radios = false;    // 1335, 1336
    bool list = false;      // 1334
    bool otherFile = false; // 1112, 1009, 1011
    bool update = false;    // 1113, 1012, 1116, 1013
    bool steps = false;     // 1133
};

// The steps text follows the main dialog's bootloader version, not the page's Verify.
Visibility VisibilityFor(bool verified, int source, uint8_t dialogBlMajor, uint8_t dialogBlMinor);

// Browse and Upgrade need a status from a Verify that found the bootloader.
inline bool StatusIsVerified(const std::string& status) {
    return status.find("OK") != std::string::npos;
}

std::string VerifiedStatus(uint8_t blMajor, uint8_t blMinor, uint8_t fwMajor, uint8_t fwMinor);
} // namespace FirmwarePageRules
