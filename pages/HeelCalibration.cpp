/*
 * Turns a heel reading and a reference reading into a heel list index. The heel is expressed in
 * about 128ths of the reference, capped at 127, subtracted from 64 and clamped, so the index stays
 * within 0..64.
 */
#include "pages/HeelCalibration.h"

#include <algorithm>

std::optional<int> HeelCalibIndexFromReadings(std::uint16_t heel, std::uint16_t reference) {
    if (heel == kNoAnalogReading || reference == kNoAnalogReading)
        return std::nullopt;
    // The box's own scaling: the reference maps to about 128 steps.
    const std::uint32_t divisor = (std::uint32_t{reference} * 100u) >> 7;
    if (divisor == 0)
        return std::nullopt;
    std::uint32_t d = (std::uint32_t{heel} * 100u) / divisor;
    d = std::min<std::uint32_t>(d, 127);
    // Example: reference 1280 gives divisor 1000. Heel 640 then gives d 64 and index 0, and heel 0
    // gives index 64.
    return std::clamp(64 - static_cast<int>(d), 0, 128);
}
