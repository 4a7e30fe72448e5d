/*
 * Shared fixtures of the settings tests. ReadTestData reads a reference file from the folder that
 * ZERB_SETTINGS_TEST_DATA names at compile time. SetEveryField fills a settings object of either
 * layout through its setters with values drawn from a seeded generator, so the same seed always
 * gives the same sequence of calls.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "settings/EEBASE.h"

#ifndef ZERB_SETTINGS_TEST_DATA
#error "ZERB_SETTINGS_TEST_DATA must name the folder of the settings test files"
#endif

// Opens in binary mode so carriage returns stay for byte-exact comparisons; a file that cannot be
// opened gives an empty string.
inline std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::string(ZERB_SETTINGS_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets every field through its setter to a value from seed. List bytes beyond the count keep
// what SetDefaults gave them, as the settings file does not carry them.
inline void SetEveryField(EEBASE& settings, unsigned seed) {
    // A std::mt19937 seeded with seed makes every call sequence repeatable; the order of the
    // setter calls below fixes which draw goes to which field.
    std::mt19937 rng(seed);
    auto byte = [&rng] { return static_cast<uint8_t>(rng()); };
    // Starting from defaults means list bytes above each count hold default values instead of
    // leftovers from earlier use.
    settings.SetDefaults();
    settings.SetMergeFlag(byte());
    settings.SetBridgeDisable(byte());
    settings.SetMIDISendDelay(byte());
    settings.SetZerbMode(byte());
    settings.SetMustangChnlLwr(byte());
    settings.SetMustangChnlUpr(byte());
    for (uint8_t c = 0; c < 2; ++c) {
        settings.SetExprChnl(c, byte());
        settings.SetExprCC(c, byte());
        settings.SetExprCurve(c, byte());
        settings.SetFSMirrored(c, byte());
        settings.SetExprHeelCalib(c, byte());
        for (uint8_t s = 0; s < 2; ++s) {
            settings.SetFSLatched(c, s, byte());
            settings.SetFSInvert(c, s, byte());
            settings.SetFSRepeat(c, s, byte());
            settings.SetFSOpMode(c, s, byte());
            settings.SetFSValue(c, s, byte());
            settings.SetFSWrap(c, s, byte());
            settings.SetFSRangeMin(c, s, byte());
            settings.SetFSRangeMax(c, s, byte());
            // Counts are drawn from 0 up to the layout's capacity inclusive: with a capacity of
            // 10, rng() % 11 gives 0 to 10.
            const auto onCount = static_cast<uint8_t>(rng() % (settings.GetMaxOnBytes(c, s) + 1u));
            const auto offCount = static_cast<uint8_t>(rng() % (settings.GetMaxOffBytes(c, s) + 1u));
            settings.SetOnCount(c, s, onCount);
            settings.SetOffCount(c, s, offCount);
            for (uint8_t k = 0; k < onCount; ++k)
                settings.SetOnByte(c, s, k, byte());
            for (uint8_t k = 0; k < offCount; ++k)
                settings.SetOffByte(c, s, k, byte());
        }
    }
    for (uint8_t k = 0; k < 6; ++k) {
        settings.SetChXlat(k, byte(), byte(), byte(), byte());
        // The third argument is drawn from 0 to 8, unlike the full-byte draws around it.
        settings.SetCcXlat(k, byte(), static_cast<int>(rng() % 9), byte(), byte(), byte(), byte(), byte());
        FILTER_REC filters{};
        // Each filter field takes the low 16 bits of a full draw.
        filters.Filter_PB = static_cast<uint16_t>(rng());
        filters.Filter_CP = static_cast<uint16_t>(rng());
        filters.Filter_PC = static_cast<uint16_t>(rng());
        filters.Filter_CC = static_cast<uint16_t>(rng());
        filters.Filter_PK = static_cast<uint16_t>(rng());
        filters.Filter_NO = static_cast<uint16_t>(rng());
        filters.Filter2 = byte();
        settings.SetFilters(k, &filters);
    }
}
