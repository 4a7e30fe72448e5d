#pragma once

#include <cstdint>
#include <string>

// The hexadecimal text form of a switch's custom MIDI byte list: two upper-case digits and a blank
// per byte, one MIDI message per line (CR LF), a system-exclusive message on one line.

// Appends the text of `count` bytes of `bytes` to `text`; nothing when `count` is 0 or negative.
void FormatMidiBytes(std::string& text, const std::uint8_t* bytes, int count);

// Parses `text` into `buffer`, storing at most `capacity` bytes, and sets `count` to the number
// stored. Bytes of `buffer` beyond those stored keep their values.
void ParseMidiBytes(const std::string& text, std::uint8_t* buffer, int capacity, int& count);
