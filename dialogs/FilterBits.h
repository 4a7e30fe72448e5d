#pragma once

// The bits of a 14-byte MIDI filter record as the filter dialog edits them: six 16-bit channel
// masks in bytes 0-11 (bytes 2r and 2r + 1 for message row r, bit n of the mask being channel n + 1),
// the system-message bits in byte 12; byte 13 is never touched.
namespace FilterBits {

constexpr int kRecordSize = 14;
constexpr int kMessageRows = 6;
constexpr int kChannels = 16;
constexpr int kSystemBits = 8;
constexpr int kSystemByte = 12;
constexpr int kSysExBit = 7;

int ChannelByte(int row, int channel);
int ChannelBit(int channel);

bool Get(const unsigned char* rec, int byte, int bit);
void Set(unsigned char* rec, int byte, int bit, bool on);

// Every toggle of several bits clears them all when any is set and sets them all otherwise.
void ToggleAllChannels(unsigned char* rec);          // the 96 bits of bytes 0-11
void ToggleChannel(unsigned char* rec, int channel); // one channel in all six rows
void ToggleMessage(unsigned char* rec, int row);     // the 16 channels of one row
void ToggleAllSystem(unsigned char* rec);            // the eight bits of byte 12
void ToggleSystem(unsigned char* rec, int bit);      // inverts one bit of byte 12

// True when the record removes anything: a channel mask or the system byte is nonzero.
bool RemovesAnything(const unsigned char* rec);

} // namespace FilterBits
