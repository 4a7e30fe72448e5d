/*
 * Tests turning MIDI byte lists into hex text with one message per line, and parsing such text
 * back into a bounded buffer. Format and Parse wrap the two functions, and Parse also checks the
 * count it gets back. The combined tests use fixed-seed generators so any failure repeats. They
 * check that formatting what parsing returns reproduces the formatted text, and that lists of
 * complete messages survive a round trip.
 */
#include "dialogs/MidiBytesText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Starts from an empty string because FormatMidiBytes appends to the text it is given.
std::string Format(const Bytes& bytes) {
    std::string text;
    FormatMidiBytes(text, bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

// count starts at -1 so a call that never sets it fails the range check; the buffer is then cut to
// count, or emptied if count stayed negative.
Bytes Parse(const std::string& text, int capacity = 24) {
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(capacity));
    int count = -1;
    ParseMidiBytes(text, buffer.data(), capacity, count);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, capacity);
    buffer.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    return buffer;
}

struct FormatCase {
    Bytes bytes;
    std::string text;
};

TEST(FormatMidiBytes, WritesOneMessagePerLine) {
    // Each byte is followed by a space and each complete message by "\r\n"; e.g. 90 3C needs one
    // more data byte when B0 arrives, so 00 is added before the line ends.
    const FormatCase cases[] = {
        {{0x90, 0x3C, 0x64, 0xC0, 0x05}, "90 3C 64 \r\nC0 05 \r\n"},
        // An interrupted note-on is padded with zeros.
        {{0x90, 0x3C, 0xB0, 0x07, 0x7F}, "90 3C 00 \r\nB0 07 7F \r\n"},
        {{0xF0, 0x41, 0x10, 0xF7, 0xFA}, "F0 41 10 F7 \r\nFA \r\n"},
        // Data before any status byte stands alone; data after a complete message is dropped.
        {{0x05, 0x06, 0x90, 0x3C, 0x40, 0x41}, "05 \r\n06 \r\n90 3C 40 \r\n"},
        // A final incomplete message is neither padded nor ended.
        {{0x90, 0x3C}, "90 3C "},
        {{0xF2, 0x01, 0x02, 0xF1, 0x03, 0xF3, 0x04}, "F2 01 02 \r\nF1 03 \r\nF3 04 \r\n"},
        {{0xE5, 0x00, 0x40, 0xD1, 0x7F}, "E5 00 40 \r\nD1 7F \r\n"},
        {{0xF8, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF, 0xF6}, "F8 \r\nFA \r\nFB \r\nFC \r\nFE \r\nFF \r\nF6 \r\n"},
        // A status byte inside a system-exclusive message does not end its line.
        {{0xF0, 0x90, 0x01, 0xF7}, "F0 90 01 F7 \r\n"},
        {{0xC3, 0xB0, 0x07}, "C3 00 \r\nB0 07 "},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.bytes), c.text) << "first text: " << c.text;
}

// Counts of zero or below leave the text as it was; a positive count appends after the existing
// text.
TEST(FormatMidiBytes, AppendsAndIgnoresCountsBelowOne) {
    const std::uint8_t bytes[] = {0xFA};
    std::string text = "kept ";
    FormatMidiBytes(text, bytes, 0);
    FormatMidiBytes(text, bytes, -3);
    EXPECT_EQ(text, "kept ");
    FormatMidiBytes(text, bytes, 1);
    EXPECT_EQ(text, "kept FA \r\n");
}

struct ParseCase {
    std::string text;
    Bytes bytes;
};

TEST(ParseMidiBytes, ReadsHexTokens) {
    // The expectations show the token rules: "1FF" and "-1" store nothing, values too large are
    // skipped, "0x7F" stores 00 then 7F, and bytes above 0x7F are not read as tokens.
    const ParseCase cases[] = {
        {"b0 07 7f", {0xB0, 0x07, 0x7F}},
        {"+7F", {0x7F}},
        {"1FF 20", {0x20}},
        {"-1 20", {0x20}},
        {"G5 x", {0x05}},
        {"(B", {0x00}},
        {"", {}},
        {"   \r\n\t ", {}},
        {"90\t3c\r\n40\n", {0x90, 0x3C, 0x40}},
        {"0x7F", {0x00, 0x7F}},
        {"7F,20 -0 +", {0x7F, 0x00, 0x00}},
        {"FFFFFFFFFFFF 01 -FFFFFFFFFFFF 02", {0x01, 0x02}},
        {"\xC3\xA4"
         "12 \x80",
         {0x12}},
        {"F0:41;10!F7", {0xF0, 0x41, 0x10, 0xF7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text), c.bytes) << "text: " << c.text;
}

// Thirty copies of twelve tokens overfill every capacity tried; count must equal the capacity and
// the 0xEE guard bytes after it must stay untouched.
TEST(ParseMidiBytes, StoresNoMoreThanTheCapacity) {
    const std::string twelve = "01 02 03 04 05 06 07 08 09 0A 0B 0C";
    for (int capacity : {11, 24, 1}) {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(capacity) + 4, 0xEE);
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += twelve + " ";
        int count = -1;
        ParseMidiBytes(text, buffer.data(), capacity, count);
        EXPECT_EQ(count, capacity);
        EXPECT_EQ(buffer[0], 0x01);
        for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], 0xEE) << "byte " << i << " beyond capacity " << capacity;
    }
}

// Only the first count bytes are written; parsing empty text sets count to 0 and leaves earlier
// contents in place.
TEST(ParseMidiBytes, KeepsBytesBeyondTheStoredOnes) {
    std::array<std::uint8_t, 11> buffer{};
    buffer.fill(0x55);
    int count = -1;
    ParseMidiBytes("C0 05", buffer.data(), 11, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_EQ(buffer[1], 0x05);
    EXPECT_EQ(buffer[2], 0x55);

    ParseMidiBytes("", buffer.data(), 11, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], 0xC0);
}

// With capacity 0 the byte behind the pointer must stay unchanged even though the text holds
// tokens.
TEST(ParseMidiBytes, NoCapacityStoresNothing) {
    std::uint8_t guard = 0x33;
    int count = -1;
    ParseMidiBytes("01 02", &guard, 0, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(guard, 0x33);
}

// The normal form uses uppercase hex, a line break after the complete note-on, and none after the
// final incomplete 80 3C.
TEST(MidiBytesText, VerifyShowsTheNormalForm) {
    EXPECT_EQ(Format(Parse("90 3c 64 80 3c")), "90 3C 64 \r\n80 3C ");
}

// Any list, with status bytes frequent enough to interrupt messages.
Bytes RandomList(std::mt19937& rng, int maxLength) {
    // Length is 0 to maxLength inclusive; about 35% of bytes get 0x80 ORed in, landing in
    // 0x80..0xFF, and the rest are 0..127.
    std::uniform_int_distribution<int> length(0, maxLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> data(0, 127);
    std::bernoulli_distribution status(0.35);
    Bytes bytes(static_cast<std::size_t>(length(rng)));
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(status(rng) ? 0x80 | byte(rng) : data(rng));
    return bytes;
}

// Padding means text from arbitrary bytes need not parse back to them, so the check is that the
// text stays the same through parse and format.
TEST(MidiBytesText, FormattedTextIsStableThroughParse) {
    std::mt19937 rng(20261212);
    for (int i = 0; i < 2000; ++i) {
        const Bytes bytes = RandomList(rng, 24);
        const std::string text = Format(bytes);
        // Padding can add bytes; a buffer large enough for any padded list avoids truncation here.
        const Bytes parsed = Parse(text, 128);
        EXPECT_EQ(Format(parsed), text) << "list " << i << ": " << text;
    }
}

// Complete messages only: the text holds every byte, so parsing gives the list back.
Bytes RandomMessages(std::mt19937& rng, std::size_t maxLength) {
    // pick runs 0 to 16: values 0 to 15 choose one of these status bytes, and 16 makes a
    // system-exclusive F0 ... F7 with 0 to 5 data bytes.
    static const std::uint8_t kStatus[] = {0x80, 0x93, 0xA0, 0xBF, 0xC4, 0xDF, 0xE0, 0xF1,
                                           0xF2, 0xF3, 0xF6, 0xF8, 0xFA, 0xFC, 0xFE, 0xFF};
    std::uniform_int_distribution<int> pick(0, 16);
    std::uniform_int_distribution<int> data(0, 127);
    std::uniform_int_distribution<int> sysexLength(0, 5);
    Bytes bytes;
    for (;;) {
        Bytes message;
        const int which = pick(rng);
        if (which == 16) {
            message.push_back(0xF0);
            for (int n = sysexLength(rng); n > 0; --n)
                message.push_back(static_cast<std::uint8_t>(data(rng)));
            message.push_back(0xF7);
        } else {
            const std::uint8_t s = kStatus[which];
            message.push_back(s);
            // Data bytes per status: 2 for 8x to Bx, Ex and F2; 1 for Cx, Dx, F1 and F3; 0
            // otherwise. For example, C4 gives 1, E0 gives 2 and FA gives 0.
            const int n = s < 0xC0 || (s >= 0xE0 && s < 0xF0) || s == 0xF2 ? 2
                          : (s < 0xE0 || s == 0xF1 || s == 0xF3)           ? 1
                                                                           : 0;
            for (int k = 0; k < n; ++k)
                message.push_back(static_cast<std::uint8_t>(data(rng)));
        }
        // The first message that would pass maxLength ends the list, so it holds only whole
        // messages and fits the capacity of 24 used below.
        if (bytes.size() + message.size() > maxLength)
            return bytes;
        bytes.insert(bytes.end(), message.begin(), message.end());
    }
}

TEST(MidiBytesText, CompleteMessagesRoundTrip) {
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const Bytes bytes = RandomMessages(rng, 24);
        const std::string text = Format(bytes);
        EXPECT_EQ(Parse(text, 24), bytes) << "list " << i << ": " << text;
        // Every message is complete, so non-empty text must end with "\r\n"; empty text compares
        // "\r\n" with itself and passes.
        EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "\r\n", "\r\n") << text;
    }
}

} // namespace
