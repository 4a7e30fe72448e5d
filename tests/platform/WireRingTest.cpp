/*
 * Tests WireRing, a bounded ring of messages that each carry a tag and a time. pop hands back
 * whole messages in push order and returns false after close. When bytes are dropped for lack of
 * room, lossBefore marks the next message kept. counting builds recognizable byte runs, so any
 * shift, cut or reorder shows.
 */
#include "platform/midi/WireRing.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

using platform::midi::WireRing;
using Bytes = std::vector<std::uint8_t>;

// Values start at first and wrap past 255; counting(3, 254) gives FE FF 00.
Bytes counting(std::size_t length, std::uint8_t first = 0) {
    Bytes bytes;
    bytes.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes.push_back(static_cast<std::uint8_t>(first + i));
    return bytes;
}

TEST(WireRing, MessagesComeOutWholeInOrderWithTagAndTimeAcrossTheWrap) {
    WireRing ring(100);
    WireRing::Message message;
    // 24 bytes of header each: the third round of 30-byte messages wraps around the end.
    for (std::uint32_t round = 0; round < 6; ++round) {
        // Each message is popped before the next push, so the ring never holds more than one.
        ring.push(counting(30, static_cast<std::uint8_t>(round)), round, 1000 + round);
        ASSERT_TRUE(ring.pop(message));
        EXPECT_EQ(message.bytes, counting(30, static_cast<std::uint8_t>(round)));
        EXPECT_EQ(message.tag, round);
        EXPECT_EQ(message.time, 1000 + round);
        EXPECT_FALSE(message.lossBefore);
    }
}

TEST(WireRing, MessageTooLongForTheRoomKeepsItsEndAndSaysBytesWereLost) {
    WireRing ring(100);
    ring.push(counting(200), 0, 0);
    WireRing::Message message;
    ASSERT_TRUE(ring.pop(message));
    EXPECT_TRUE(message.lossBefore);
    // 200 bytes plus a 24-byte header cannot fit in 100. Only the last 76 bytes (100 - 24) are
    // kept, values 124 to 199.
    EXPECT_EQ(message.bytes, counting(76, 200 - 76));
}

TEST(WireRing, MessageLostWholeIsMarkedOnTheNextOneKept) {
    WireRing ring(100);
    ring.push(counting(70), 0, 0);
    ring.push(counting(10), 1, 0); // 6 bytes free: nothing fits
    WireRing::Message message;
    ASSERT_TRUE(ring.pop(message));
    EXPECT_FALSE(message.lossBefore);
    ring.push(counting(10, 50), 2, 0);
    ASSERT_TRUE(ring.pop(message));
    // Message 1 was dropped whole, so message 2 carries the flag. The next message kept after that
    // has it cleared.
    EXPECT_TRUE(message.lossBefore);
    EXPECT_EQ(message.tag, 2u);
    EXPECT_EQ(message.bytes, counting(10, 50));
    ring.push(counting(10), 3, 0);
    ASSERT_TRUE(ring.pop(message));
    EXPECT_FALSE(message.lossBefore);
}

TEST(WireRing, ReaderWaitsForTheWriterAndEndsOnClose) {
    WireRing ring(8192); // room for every message: this test is about waking, not about overflow
    auto reader = std::async(std::launch::async, [&] {
        std::vector<Bytes> got;
        WireRing::Message message;
        while (ring.pop(message))
            got.push_back(message.bytes);
        return got;
    });
    std::vector<Bytes> sent;
    for (std::uint8_t i = 0; i < 200; ++i) {
        // Lengths cycle from 1 to 7 and the first value follows i, so a reorder or a merge of
        // messages changes the result.
        sent.push_back(counting(1 + i % 7, i));
        ring.push(sent.back(), 0, 0);
        if (i % 10 == 0)
            std::this_thread::yield(); // lets the reader fall asleep now and then
    }
    // The reader drains every message before its pop returns false and its loop ends.
    ring.close();
    const auto got = reader.get();
    EXPECT_EQ(got, sent);
}

} // namespace
