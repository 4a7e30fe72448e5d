/*
 * Maps a row and a channel to a byte and bit of the filter record and toggles groups of bits. Each
 * group toggle builds the list of its bits, then ToggleGroup sets or clears them together.
 */
#include "dialogs/FilterBits.h"

#include <utility>
#include <vector>

namespace FilterBits {

namespace {
using BitRef = std::pair<int, int>; // byte, bit

void ToggleGroup(unsigned char* rec, const std::vector<BitRef>& bits) {
    // One set bit is enough: with 1 of 16 set, all 16 are cleared; with none set, all 16 are set.
    bool anySet = false;
    for (const auto& [byte, bit] : bits)
        anySet = anySet || Get(rec, byte, bit);
    for (const auto& [byte, bit] : bits)
        Set(rec, byte, bit, !anySet);
}
} // namespace

int ChannelByte(int row, int channel) {
    // Row 2, channel 9 gives byte 5; channels 1-8 use the even byte.
    return 2 * row + (channel > 8 ? 1 : 0);
}

int ChannelBit(int channel) {
    // Channel 9 gives bit 0, channel 16 bit 7.
    return (channel - 1) % 8;
}

bool Get(const unsigned char* rec, int byte, int bit) {
    return (rec[byte] >> bit) & 1;
}

void Set(unsigned char* rec, int byte, int bit, bool on) {
    const auto mask = static_cast<unsigned char>(1u << bit);
    rec[byte] = static_cast<unsigned char>(on ? rec[byte] | mask : rec[byte] & ~mask);
}

void ToggleAllChannels(unsigned char* rec) {
    std::vector<BitRef> bits;
    for (int byte = 0; byte < 2 * kMessageRows; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            bits.emplace_back(byte, bit);
    ToggleGroup(rec, bits);
}

void ToggleChannel(unsigned char* rec, int channel) {
    std::vector<BitRef> bits;
    for (int row = 0; row < kMessageRows; ++row)
        bits.emplace_back(ChannelByte(row, channel), ChannelBit(channel));
    ToggleGroup(rec, bits);
}

void ToggleMessage(unsigned char* rec, int row) {
    std::vector<BitRef> bits;
    for (int channel = 1; channel <= kChannels; ++channel)
        bits.emplace_back(ChannelByte(row, channel), ChannelBit(channel));
    ToggleGroup(rec, bits);
}

void ToggleAllSystem(unsigned char* rec) {
    std::vector<BitRef> bits;
    for (int bit = 0; bit < kSystemBits; ++bit)
        bits.emplace_back(kSystemByte, bit);
    ToggleGroup(rec, bits);
}

void ToggleSystem(unsigned char* rec, int bit) {
    // A single bit is inverted, unlike the group toggles.
    Set(rec, kSystemByte, bit, !Get(rec, kSystemByte, bit));
}

bool RemovesAnything(const unsigned char* rec) {
    // Bytes 0 to 12 only; byte 13 never counts.
    for (int byte = 0; byte <= kSystemByte; ++byte)
        if (rec[byte] != 0)
            return true;
    return false;
}

} // namespace FilterBits
