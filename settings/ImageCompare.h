#pragma once

#include <cstdint>

// Whether the current image differs from the copy last read from or written to the box.
// Both answer 1 when equal, else 0; the markers and bytes the box ignores are not compared.
int IsEqualImageV1(const uint8_t* current, const uint8_t* device);
int IsEqualImageV2(const uint8_t* current, const uint8_t* device);
