/*
 * Turns the page's verify state into which control groups are shown. It also formats the status
 * line whose "OK" later lets Browse and Upgrade proceed.
 */
#include "firmware/FirmwarePageRules.h"

#include <cstdio>

namespace FirmwarePageRules {
Visibility VisibilityFor(bool verified, int source, uint8_t dialogBlMajor, uint8_t dialogBlMinor) {
    Visibility v;
    v.radios = verified;
    v.list = verified && source == 0;
    v.otherFile = verified && source == 1;
    v.update = verified;
    // Shown only when the main dialog reports bootloader V0.0, whatever the page's own Verify
    // found.
    v.steps = dialogBlMajor == 0 && dialogBlMinor == 0;
    return v;
}

std::string VerifiedStatus(uint8_t blMajor, uint8_t blMinor, uint8_t fwMajor, uint8_t fwMinor) {
    char text[64];
    std::snprintf(text, sizeof text, "OK - BL V%d.%d, FW V%d.%d", blMajor, blMinor, fwMajor, fwMinor);
    return text;
}
} // namespace FirmwarePageRules
