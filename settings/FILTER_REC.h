#pragma once

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the settings image is little-endian");

// MIDI filter record of one port direction, laid out exactly as in the box's settings memory.
// In each word bit n stands for MIDI channel n + 1; a set bit removes that message.
struct FILTER_REC {
    uint16_t Filter_PB; // pitch bend
    uint16_t Filter_CP; // channel pressure
    uint16_t Filter_PC; // program change
    uint16_t Filter_CC; // control change
    uint16_t Filter_PK; // polyphonic key pressure
    uint16_t Filter_NO; // note on and note off
    uint8_t Filter2;    // system messages: reset, active sensing, real time, tune request,
                        // song select, song position, MTC, SysEx (bits 0 to 7)
    uint8_t padding;
};
static_assert(sizeof(FILTER_REC) == 14);
