#pragma once

#include <cstddef>
#include <cstdint>

#include "settings/FILTER_REC.h"

// Settings memory of boxes with firmware major version 2 or more. Flags live in bit fields and
// three-digit values in packed decimal; the bit positions are in the accessors of EEPROM_DATA_V2.

constexpr int kV2ListCapacity = 11;
constexpr int kTranslationCount = 6;

struct SWITCH_V2 {
    uint8_t valueTensOnes; // tens in bits 4-7, ones in bits 0-3
    uint8_t valueHundreds; // bits 0-3; bits 4-7 unused
    uint8_t rangeMin;
    uint8_t rangeMax;
    uint8_t onCount;
    uint8_t onBytes[kV2ListCapacity];
    uint8_t offCount;
    uint8_t offBytes[kV2ListCapacity];
    uint8_t flags; // latched, invert, repeat, wrap (bits 0-3), command (bits 4-7)
    uint8_t spare;
};
static_assert(sizeof(SWITCH_V2) == 30);
static_assert(offsetof(SWITCH_V2, offCount) == 16 && offsetof(SWITCH_V2, flags) == 28);

struct CONTROL_V2 {
    uint8_t ccTensOnes;
    uint8_t ccHundreds;      // bits 0-3; bits 4-7 unused
    uint8_t chnlCurveMirror; // channel bits 0-3, curve bits 4-6, mirrored bit 7
    uint8_t heelCalib;
    SWITCH_V2 switches[2];
};
static_assert(sizeof(CONTROL_V2) == 64);

struct CH_XLAT_REC {
    uint8_t fromTo;     // from bits 0-3, to bits 4-7
    uint8_t activeKeep; // active bit 0, keep bit 1
    FILTER_REC filters;
};
static_assert(sizeof(CH_XLAT_REC) == 16);

struct CC_XLAT_REC {
    uint8_t locatOperKeep; // locat bits 0-2, stored operation code bits 3-6, keep bit 7
    uint8_t fromToCh;      // from bits 0-3, to bits 4-7
    uint8_t fromCC;
    uint8_t toCC;
};
static_assert(sizeof(CC_XLAT_REC) == 4);

struct EEPROM_IMAGE_V2 {
    uint8_t sizeMarker;
    uint8_t flags; // merge bit 0, bridge disable bit 1, send delay bits 2-6
    uint8_t zerbMode;
    uint8_t mustangChnls; // lower bits 0-3, upper bits 4-7
    CONTROL_V2 controls[2];
    CH_XLAT_REC chXlat[kTranslationCount];
    CC_XLAT_REC ccXlat[kTranslationCount];
    uint8_t endMarker;
    uint8_t spare;
};
static_assert(sizeof(EEPROM_IMAGE_V2) == 254);
static_assert(offsetof(EEPROM_IMAGE_V2, controls) == 4 && offsetof(EEPROM_IMAGE_V2, chXlat) == 132 &&
              offsetof(EEPROM_IMAGE_V2, ccXlat) == 228 && offsetof(EEPROM_IMAGE_V2, endMarker) == 252);
