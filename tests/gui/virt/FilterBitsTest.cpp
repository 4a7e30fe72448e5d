/*
 * Checks the FilterBits helpers on a 14-byte record: twelve channel bytes, two per message row
 * with channels 1–8 in the low byte and 9–16 in the high byte, then the system byte and a padding
 * byte that no helper changes. Each toggle follows one rule: if any bit of its group is set the
 * group is cleared, otherwise all of it is set. The first test pins the check-box ids the dialog
 * binds to these bits.
 */
#include "dialogs/FilterBits.h"
#include "res/FilterDialogTemplate.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using Record = std::array<unsigned char, FilterBits::kRecordSize>;

// Six rows of sixteen channels plus eight system bits give 104 distinct ids; id 1233 is skipped,
// so channel 15 of row 1 is 1232 and channel 16 is 1234.
TEST(FilterBits, CheckIdsAreUniqueWithChannelPressure16At1234) {
    std::set<int> ids;
    for (int row = 0; row < FilterBits::kMessageRows; ++row)
        for (int ch = 1; ch <= FilterBits::kChannels; ++ch)
            ids.insert(res::filter::ChannelCheckId(row, ch));
    for (int bit = 0; bit < FilterBits::kSystemBits; ++bit)
        ids.insert(res::filter::SystemCheckId(bit));
    EXPECT_EQ(ids.size(), 104u);
    EXPECT_EQ(ids.count(1233), 0u);
    EXPECT_EQ(res::filter::ChannelCheckId(1, 16), 1234);
    EXPECT_EQ(res::filter::ChannelCheckId(1, 15), 1232);
    EXPECT_EQ(res::filter::ChannelCheckId(0, 1), 1202);
    EXPECT_EQ(res::filter::ChannelCheckId(2, 1), 1251);
    EXPECT_EQ(res::filter::ChannelCheckId(5, 16), 1314);
    EXPECT_EQ(res::filter::SystemCheckId(7), 1322);
}

// Row 3 uses bytes 6 and 7: channels 1–8 map to bits 0–7 of byte 6, channels 9–16 to bits 0–7 of
// byte 7.
TEST(FilterBits, ChannelsMapToLowByteThenHighByte) {
    EXPECT_EQ(FilterBits::ChannelByte(3, 1), 6);
    EXPECT_EQ(FilterBits::ChannelBit(1), 0);
    EXPECT_EQ(FilterBits::ChannelByte(3, 8), 6);
    EXPECT_EQ(FilterBits::ChannelBit(8), 7);
    EXPECT_EQ(FilterBits::ChannelByte(3, 9), 7);
    EXPECT_EQ(FilterBits::ChannelBit(9), 0);
    EXPECT_EQ(FilterBits::ChannelByte(3, 16), 7);
    EXPECT_EQ(FilterBits::ChannelBit(16), 7);
}

// No channel bit set: all twelve channel bytes become 0xFF. One bit set (byte 9): all twelve are
// cleared; bytes 12 and 13 keep their values either way.
TEST(FilterBits, ToggleAllSetsOrClearsTheChannelBitsOnly) {
    Record rec{};
    rec[12] = 0x21;
    rec[13] = 0x5A;
    FilterBits::ToggleAllChannels(rec.data());
    EXPECT_EQ(rec,
              (Record{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x21, 0x5A}));
    Record one{};
    one[9] = 0x10;
    one[12] = 0x80;
    FilterBits::ToggleAllChannels(one.data());
    EXPECT_EQ(one, (Record{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0}));
}

// Channel 11 is bit 2 (0x04) of each odd byte and channel 3 bit 2 of each even byte; one of six
// set counts as some set, so the column is cleared before it can be filled.
TEST(FilterBits, ToggleColumnMixedClearsEmptySets) {
    Record rec{};
    rec[5] = 0x04; // program change, channel 11
    rec[0] = 0x04; // pitch bend, channel 3
    FilterBits::ToggleChannel(rec.data(), 11);
    EXPECT_EQ(rec, (Record{0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    FilterBits::ToggleChannel(rec.data(), 11);
    EXPECT_EQ(rec, (Record{0x04, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0}));
    FilterBits::ToggleChannel(rec.data(), 3); // one of six set: mixed, so cleared
    EXPECT_EQ(rec, (Record{0, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0x04, 0, 0}));
    FilterBits::ToggleChannel(rec.data(), 3);
    EXPECT_EQ(rec, (Record{0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0, 0}));
}

// Row 3 covers bytes 6 and 7 only. For the system byte, 0 becomes 0xFF, clearing bit 7 gives 0x7F,
// any set bit makes the whole toggle clear it, and bit 2 then gives 0x04.
TEST(FilterBits, ToggleRowAndSystem) {
    Record rec{};
    rec[7] = 0x80; // control change, channel 16
    FilterBits::ToggleMessage(rec.data(), 3);
    EXPECT_EQ(rec[6], 0);
    EXPECT_EQ(rec[7], 0);
    FilterBits::ToggleMessage(rec.data(), 3);
    EXPECT_EQ(rec[6], 0xFF);
    EXPECT_EQ(rec[7], 0xFF);
    EXPECT_EQ(rec[5], 0);
    EXPECT_EQ(rec[8], 0);

    FilterBits::ToggleAllSystem(rec.data());
    EXPECT_EQ(rec[12], 0xFF);
    FilterBits::ToggleSystem(rec.data(), 7);
    EXPECT_EQ(rec[12], 0x7F);
    FilterBits::ToggleAllSystem(rec.data());
    EXPECT_EQ(rec[12], 0x00);
    FilterBits::ToggleSystem(rec.data(), 2);
    EXPECT_EQ(rec[12], 0x04);
    EXPECT_EQ(rec[13], 0);
}

// Only bytes 0 to 12 count: 0xFF in the padding byte removes nothing, while one bit in byte 12 or
// byte 11 does.
TEST(FilterBits, RemovesAnythingIgnoresThePaddingByte) {
    Record rec{};
    EXPECT_FALSE(FilterBits::RemovesAnything(rec.data()));
    rec[13] = 0xFF;
    EXPECT_FALSE(FilterBits::RemovesAnything(rec.data()));
    rec[12] = 0x01;
    EXPECT_TRUE(FilterBits::RemovesAnything(rec.data()));
    rec[12] = 0;
    rec[11] = 0x80;
    EXPECT_TRUE(FilterBits::RemovesAnything(rec.data()));
}

} // namespace
