#pragma once

#include <cstddef>
#include <cstdint>

// Settings memory of boxes with firmware major version below 2: every field a whole byte,
// three-digit values one digit per byte (hundreds first).

constexpr int kV1ListCapacity = 24;

struct SWITCH_V1 {
    uint8_t latched;
    uint8_t invert;
    uint8_t repeat;
    uint8_t opMode;
    uint8_t value[3];
    uint8_t onCount;
    uint8_t onBytes[kV1ListCapacity];
    uint8_t offCount;
    uint8_t offBytes[kV1ListCapacity];
};
static_assert(sizeof(SWITCH_V1) == 57);
static_assert(offsetof(SWITCH_V1, onCount) == 7 && offsetof(SWITCH_V1, offCount) == 32);

struct CONTROL_V1 {
    uint8_t exprChnl;
    uint8_t exprCC[3];
    SWITCH_V1 switches[2];
};
static_assert(sizeof(CONTROL_V1) == 118);

struct EEPROM_IMAGE_V1 {
    uint8_t sizeMarker;
    uint8_t mergeFlag;
    uint8_t zerbMode;
    uint8_t mustangChnlLwr;
    uint8_t mustangChnlUpr;
    CONTROL_V1 controls[2];
    uint8_t endMarker;
};
static_assert(sizeof(EEPROM_IMAGE_V1) == 242);
static_assert(offsetof(EEPROM_IMAGE_V1, controls) == 5 && offsetof(EEPROM_IMAGE_V1, endMarker) == 241);
