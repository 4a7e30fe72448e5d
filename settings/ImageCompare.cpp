/*
 * Compares images byte by byte from offset 0 up to the end marker, leaving out that marker and
 * every later byte; V2 also skips each filter padding byte.
 */
#include "settings/ImageCompare.h"

#include <cstddef>
#include <cstring>

#include "settings/EEPROM_IMAGE_V1.h"
#include "settings/EEPROM_IMAGE_V2.h"

int IsEqualImageV1(const uint8_t* current, const uint8_t* device) {
    return std::memcmp(current, device, offsetof(EEPROM_IMAGE_V1, endMarker)) == 0 ? 1 : 0;
}

int IsEqualImageV2(const uint8_t* current, const uint8_t* device) {
    constexpr size_t kEnd = offsetof(EEPROM_IMAGE_V2, endMarker);
    constexpr size_t kFirstPadding =
        offsetof(EEPROM_IMAGE_V2, chXlat) + offsetof(CH_XLAT_REC, filters) + offsetof(FILTER_REC, padding);
    for (size_t i = 0; i < kEnd; ++i) {
        // kFirstPadding is 132+2+13 = 147, so bytes 147, 163 and so on up to 227 are skipped, all
        // before ccXlat at 228.
        const bool isPadding = i >= kFirstPadding && (i - kFirstPadding) % sizeof(CH_XLAT_REC) == 0 &&
                               i < offsetof(EEPROM_IMAGE_V2, ccXlat);
        if (!isPadding && current[i] != device[i])
            return 0;
    }
    return 1;
}
