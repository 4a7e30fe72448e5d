/*
 * Checks the MIDI error texts. Each result code from Ok through NoThread must have a non-empty
 * text of at most kMaxErrorText characters, and no two codes may share a text. The buffer form of
 * errorText must write a cut, terminated text into a buffer too small for the whole message.
 */
#include "platform/midi/MidiErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using platform::midi::errorText;
using platform::midi::kMaxErrorText;
using platform::midi::MidiResult;

TEST(MidiErrors, EveryTextIsItsOwnAndFitsIn127Characters) {
    std::vector<std::string> seen;
    for (auto code = static_cast<std::uint32_t>(MidiResult::Ok);
         code <= static_cast<std::uint32_t>(MidiResult::NoThread); ++code) {
        const std::string text = errorText(static_cast<MidiResult>(code));
        EXPECT_FALSE(text.empty());
        EXPECT_LE(text.size(), kMaxErrorText);
        // The count is taken before the text is added, so any match here is a text already used by
        // an earlier code.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
        seen.push_back(text);
    }
}

TEST(MidiErrors, ShortBufferGetsACutTextWithItsEnd) {
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    errorText(MidiResult::PortVanished, buffer, sizeof buffer);
    // Eight bytes hold seven characters and the terminator. A one-byte buffer holds only the
    // terminator.
    EXPECT_STREQ(buffer, "The MID");
    char one[1] = {'x'};
    errorText(MidiResult::PortVanished, one, 1);
    EXPECT_EQ(one[0], '\0');
}

} // namespace
