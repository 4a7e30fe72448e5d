/*
 * Checks the SysEx protocol layer byte by byte: request builders against fixed wire images, the
 * checksum, nibble packing, reply acceptance and the reply decoders. Multi-byte values travel as
 * 4-bit nibbles, low nibble first. Each frame ends with a checksum byte, which makes the sum of
 * the bytes from index 5 through it a multiple of 128, and then 0xF7. Acceptance and decoding are
 * separate steps: TestReply judges the frame, then a Decode function checks the payload's length
 * and echoes and fills its outputs only on success. The tests build replies with BuildSysExFrame
 * and the pack helpers, so the decoders are checked against the same packing the requests use.
 */
#include "link/SysExProtocol.h"
#include "link/NibblePacking.h"
#include "link/ReplyAcceptance.h"
#include "link/SysExChecksum.h"
#include "link/SysExFrame.h"
#include "link/SysExReplies.h"
#include "link/SysExRequests.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// One wire case. The name labels the generated test and the PrintTo output, built is what the
// builder returned, and expected is the whole frame from 0xF0 to 0xF7.
struct RequestCase {
    std::string name;
    Bytes built;
    Bytes expected;
};

// Makes gtest print just the case name on failure instead of dumping both byte vectors.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

class RequestBytes : public testing::TestWithParam<RequestCase> {};

TEST_P(RequestBytes, MatchTheWire) {
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

// Worked example, ReadMemoryAt224: 224 is 0xE0, packed low nibble first as 0x00, 0x0E. The covered
// bytes 0x0D + 0x00 + 0x0E sum to 27, so the checksum is 101 (0x65) to reach 128.
// ReadFlashDropsBitsAbove23 keeps only 0x123456 of the address, packed as 6, 5, 4, 3, 2, 1, and
// its covered sum 27 again gives 0x65.
INSTANTIATE_TEST_SUITE_P(
    Protocol, RequestBytes,
    testing::Values(
        RequestCase{"Restart", MakeRestartRequest(), {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x00, 0x00, 0xF7}},
        RequestCase{"GetVersion", MakeGetVersionRequest(), {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x01, 0x7F, 0xF7}},
        RequestCase{"VerifyOk", MakeVerifyOkRequest(), {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x09, 0x77, 0xF7}},
        RequestCase{"ReadMemoryAt0",
                    MakeReadMemoryRequest(0),
                    {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x0D, 0x00, 0x00, 0x73, 0xF7}},
        RequestCase{"ReadMemoryAt224",
                    MakeReadMemoryRequest(224),
                    {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x0D, 0x00, 0x0E, 0x65, 0xF7}},
        RequestCase{"ReadAnalogChannel2",
                    MakeReadAnalogRequest(2),
                    {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x0C, 0x02, 0x00, 0x72, 0xF7}},
        RequestCase{
            "Erase3PagesAt400",
            MakeEraseFlashRequest(3, 0x400),
            {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x04, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x75, 0xF7}},
        RequestCase{
            "ReadFlashAt1000",
            MakeReadFlashRequest(0x1000),
            {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x79, 0xF7}},
        RequestCase{"ReadFlashDropsBitsAbove23",
                    MakeReadFlashRequest(0x0F123456),
                    {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x02, 0x00, 0x04, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x65,
                     0xF7}}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// Offset 0x40 becomes 0x00, 0x04, and the 32 bytes 0xE0..0xFF follow as 64 nibbles, so the frame
// is 5 + 1 + 2 + 64 + checksum + 0xF7 = 74 bytes.
TEST(Requests, WriteMemoryCarriesOffsetAndThirtyTwoBytesAsNibbles) {
    std::array<std::uint8_t, 32> block{};
    std::iota(block.begin(), block.end(), std::uint8_t{0xE0});
    const Bytes request = MakeWriteMemoryRequest(0x40, block);

    ASSERT_EQ(request.size(), 74u);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 8),
              (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x11, 0x0E, 0x00, 0x04}));
    // Block byte i sits at 8 + 2i as its low nibble and at 9 + 2i as its high one.
    for (std::size_t i = 0; i < block.size(); ++i) {
        EXPECT_EQ(request[8 + 2 * i], block[i] & 0x0F) << i;
        EXPECT_EQ(request[9 + 2 * i], block[i] >> 4) << i;
    }
    // Sums from the command byte through the checksum, leaving out only the trailing 0xF7.
    const unsigned covered = std::accumulate(request.begin() + 5, request.end() - 1, 0u);
    EXPECT_EQ(covered % 128, 0u);
    EXPECT_EQ(request.back(), 0xF7);
}

// Count 1 packs as 0x01, 0x00, where a flash read carries 0x00, 0x04. Address 0x1400 follows as 0,
// 0, 4, 1, 0, 0. The 256 data bytes make 512 nibbles, so the frame is 14 + 512 + 2 = 528 bytes.
TEST(Requests, WriteFlashCountIsOneNotTheReadCount) {
    std::array<std::uint8_t, 256> row{};
    row.fill(0xFF);
    const Bytes request = MakeWriteFlashRequest(0x1400, row);

    ASSERT_EQ(request.size(), 528u);
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 14),
              (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x11, 0x03, 0x01, 0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00}));
    // Each 0xFF byte of the row splits into two 0x0F nibbles, hence exactly 512 of them between
    // the address and the checksum.
    EXPECT_EQ(std::count(request.begin() + 14, request.end() - 2, 0x0F), 512);
    const unsigned covered = std::accumulate(request.begin() + 5, request.end() - 1, 0u);
    EXPECT_EQ(covered % 128, 0u);
}

// The checksum is the value that brings the covered sum up to the next multiple of 128, and 0 when
// the sum already is one, the empty range included.
TEST(Checksum, MakesTheCoveredSumAMultipleOf128) {
    const std::array<std::uint8_t, 2> sum128{0x7F, 0x01};
    EXPECT_EQ(SysExChecksum(sum128.data(), sum128.size()), 0);
    EXPECT_EQ(SysExChecksum(nullptr, 0), 0);
    const std::array<std::uint8_t, 1> write{0x0E};
    // 0x0E + 0x72 = 14 + 114 = 128.
    EXPECT_EQ(SysExChecksum(write.data(), write.size()), 0x72);
    // Sums past 255 fold the same way as the box does.
    const std::array<std::uint8_t, 5> many{0x7F, 0x7F, 0x7F, 0x7F, 0x05};
    // The five bytes sum to 4 × 127 + 5 = 513, one past 512, so the checksum must be 127, and 513
    // + 127 = 640 = 5 × 128.
    EXPECT_EQ((std::accumulate(many.begin(), many.end(), 0u) + SysExChecksum(many.data(), many.size())) % 128,
              0u);
}

// 0xA5 packs as 0x05, 0x0A. 0x1234 packs as 4, 3, 2, 1, and 0xABCDEF as F, E, D, C, B, A. Each
// unpacker reads back from its own offset into the same buffer.
TEST(Nibbles, RoundTripLowNibbleFirst) {
    Bytes packed;
    PackByte(packed, 0xA5);
    PackWord16(packed, 0x1234);
    PackAddress24(packed, 0xABCDEF);
    EXPECT_EQ(packed, (Bytes{0x05, 0x0A, 0x04, 0x03, 0x02, 0x01, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(UnpackByte(packed.data()), 0xA5);
    EXPECT_EQ(UnpackWord16(packed.data() + 2), 0x1234);
    EXPECT_EQ(UnpackAddress24(packed.data() + 6), 0xABCDEFu);
}

// Only the low four bits of each received byte count: 0x75 gives 5 and 0x3A gives 0xA, so the pair
// unpacks to 0xA5.
TEST(Nibbles, HighBitsOfReceivedNibblesAreMasked) {
    const Bytes pair{0x75, 0x3A};
    EXPECT_EQ(UnpackByte(pair.data()), 0xA5);
}

// The request is fixed in the test body, so each case varies only the reply and the verdict
// TestReply must return.
struct VerdictCase {
    std::string name;
    Bytes reply;
    ReplyVerdict verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class Acceptance : public testing::TestWithParam<VerdictCase> {};

// Several cases fail more than one check, and only the first failing check in order decides the
// verdict.
TEST_P(Acceptance, TestsLengthHeaderMarkerChecksumInThatOrder) {
    const Bytes request = MakeWriteMemoryRequest(0, std::array<std::uint8_t, 32>{});
    const Bytes& reply = GetParam().reply;
    EXPECT_EQ(TestReply(request.data(), reply.data(), reply.size()), GetParam().verdict);
}

// ForeignHeaderBeforeMarker also has the request marker and a bad checksum (14 + 0 is no multiple
// of 128), yet it yields ForeignHeader. RequestMarkerBeforeChecksum also fails the checksum, yet
// it yields NotAReply. Six bytes are too short whatever they hold, seven pass with an empty
// checksum range, and the last byte is not examined.
INSTANTIATE_TEST_SUITE_P(
    Protocol, Acceptance,
    testing::Values(
        VerdictCase{"EchoReply", {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7}, ReplyVerdict::Accepted},
        VerdictCase{
            "WrongChecksum", {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x71, 0xF7}, ReplyVerdict::BadChecksum},
        VerdictCase{
            "EndByteNotExamined", {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0x00}, ReplyVerdict::Accepted},
        VerdictCase{"SevenBytesEmptyChecksumRange",
                    {0xF0, 0x6F, 0x10, 0x02, 0x12, 0x00, 0xF7},
                    ReplyVerdict::Accepted},
        VerdictCase{"SixBytesWithAnyContent", {0xF0, 0x6F, 0x10, 0x02, 0x12, 0xF7}, ReplyVerdict::TooShort},
        VerdictCase{"Nothing", {}, ReplyVerdict::TooShort},
        VerdictCase{"ForeignHeaderBeforeMarker",
                    {0xF0, 0x6F, 0x10, 0x03, 0x11, 0x0E, 0x00, 0xF7},
                    ReplyVerdict::ForeignHeader},
        VerdictCase{"RequestMarkerBeforeChecksum",
                    {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x0E, 0x00, 0xF7},
                    ReplyVerdict::NotAReply}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return info.param.name; });

// The payload nibbles are 0, 0 and then 4, 3, 2, 1, the last four reading as 0x1234. The checksum
// 0x6A makes 12 + 10 + 106 = 128.
TEST(Replies, AnalogReplyYieldsLowByteThenHighByte) {
    const Bytes reply{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0C, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01, 0x6A, 0xF7};
    const Bytes request = MakeReadAnalogRequest(2);
    // Acceptance is checked before the decoder runs.
    ASSERT_EQ(TestReply(request.data(), reply.data(), reply.size()), ReplyVerdict::Accepted);
    std::uint16_t value = 0xFFFF;
    ASSERT_TRUE(DecodeReadAnalogReply(reply.data(), reply.size(), value));
    EXPECT_EQ(value, 0x1234);
}

// The payload holds four bytes as nibble pairs, in the order blMajor, blMinor, fwMajor, fwMinor. A
// reply with 0, 0 in the first pair still decodes.
TEST(Replies, VersionRepliesOfFirmwareAndBootloader) {
    const Bytes request = MakeGetVersionRequest();
    // Checksum 0x7C: the covered sum is 1 + 3 = 4, and 4 + 124 = 128.
    const Bytes firmware{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x01, 0x00, 0x00,
                         0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x7C, 0xF7};
    // Checksum 0x79: the covered sum is 1 + 1 + 2 + 3 = 7, and 7 + 121 = 128.
    const Bytes bootloader{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x01, 0x01, 0x00,
                           0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x79, 0xF7};
    BoxVersions v;
    ASSERT_EQ(TestReply(request.data(), firmware.data(), firmware.size()), ReplyVerdict::Accepted);
    ASSERT_TRUE(DecodeVersionReply(firmware.data(), firmware.size(), v));
    EXPECT_EQ((std::array{v.blMajor, v.blMinor, v.fwMajor, v.fwMinor}),
              (std::array<std::uint8_t, 4>{0, 0, 3, 0}));
    ASSERT_EQ(TestReply(request.data(), bootloader.data(), bootloader.size()), ReplyVerdict::Accepted);
    ASSERT_TRUE(DecodeVersionReply(bootloader.data(), bootloader.size(), v));
    EXPECT_EQ((std::array{v.blMajor, v.blMinor, v.fwMajor, v.fwMinor}),
              (std::array<std::uint8_t, 4>{1, 2, 3, 0}));
}

// The reply's command byte is 0x00, while the GetVersion request carries 0x01, so the echo check
// fails even for a frame TestReply accepts.
TEST(Replies, SevenByteReplyFailsTheCommandEcho) {
    const Bytes reply{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x00, 0xF7};
    EXPECT_FALSE(IsCommandEcho(reply.data(), CMD_GET_VERSION));
}

// Three nibbles fall short of the eight the version layout needs, and four fall short of the six
// an analog reply carries. Both decoders return false and leave the 9s and 0xFFFF as they were.
TEST(Replies, ShorterThanLayoutIsRefusedAndOutputsUntouched) {
    // Valid frame, valid checksum, but the version pairs are cut off.
    const Bytes nibbles{0x01, 0x00, 0x02};
    const Bytes reply = BuildSysExFrame(SYSEX_REPLY, CMD_GET_VERSION, nibbles);
    BoxVersions v{9, 9, 9, 9};
    EXPECT_FALSE(DecodeVersionReply(reply.data(), reply.size(), v));
    EXPECT_EQ(v.blMajor, 9);

    std::uint16_t value = 0xFFFF;
    const Bytes analog = BuildSysExFrame(SYSEX_REPLY, CMD_READ_ANALOG, Bytes{0, 0, 4, 3});
    EXPECT_FALSE(DecodeReadAnalogReply(analog.data(), analog.size(), value));
    EXPECT_EQ(value, 0xFFFF);
}

// Builds a well-formed read-memory reply: the offset byte, then 32 bytes counting up from fill,
// all as nibble pairs.
Bytes MemoryReply(std::uint8_t offset, std::uint8_t fill) {
    Bytes nibbles;
    PackByte(nibbles, offset);
    for (int i = 0; i < 32; ++i)
        PackByte(nibbles, static_cast<std::uint8_t>(fill + i));
    return BuildSysExFrame(SYSEX_REPLY, CMD_READ_MEMORY, nibbles);
}

TEST(Replies, ReadMemoryChecksOffsetEcho) {
    const Bytes reply = MemoryReply(64, 0x10);
    ASSERT_EQ(reply.size(), READ_MEMORY_REPLY_LENGTH);
    std::array<std::uint8_t, 32> block{};
    // The reply echoes offset 64, so asking for 32 is refused and block[0] stays 0.
    EXPECT_FALSE(DecodeReadMemoryReply(reply.data(), reply.size(), 32, block));
    EXPECT_EQ(block[0], 0);
    ASSERT_TRUE(DecodeReadMemoryReply(reply.data(), reply.size(), 64, block));
    EXPECT_EQ(block[0], 0x10);
    // fill 0x10 plus 31 gives 0x2F in the last slot.
    EXPECT_EQ(block[31], 0x2F);
}

// Builds a read-flash reply from a count byte, a 24-bit address and a row of the 256 bytes 0..255,
// all as nibbles.
Bytes FlashReply(std::uint8_t count, std::uint32_t address) {
    Bytes nibbles;
    PackByte(nibbles, count);
    PackAddress24(nibbles, address);
    for (int i = 0; i < 256; ++i)
        PackByte(nibbles, static_cast<std::uint8_t>(i));
    return BuildSysExFrame(SYSEX_REPLY, CMD_READ_FLASH, nibbles);
}

TEST(Replies, ReadFlashChecksCountThenFullAddress) {
    std::array<std::uint8_t, 256> row{};
    const Bytes good = FlashReply(0x40, 0x1400);
    ASSERT_EQ(good.size(), READ_FLASH_REPLY_LENGTH);
    // Address 0x1480 differs from the echoed 0x1400. 0x01001400 differs only above bit 23, which a
    // 24-bit echo cannot carry, and it is still refused.
    EXPECT_FALSE(DecodeReadFlashReply(good.data(), good.size(), 0x1480, row));
    EXPECT_FALSE(DecodeReadFlashReply(good.data(), good.size(), 0x01001400, row));
    const Bytes wrongCount = FlashReply(0x01, 0x1400);
    // Count 0x01 is refused although the address matches; the flash read requests above carry
    // count 0x40.
    EXPECT_FALSE(DecodeReadFlashReply(wrongCount.data(), wrongCount.size(), 0x1400, row));
    // No refused decode has written into the row.
    EXPECT_EQ(row[255], 0);
    ASSERT_TRUE(DecodeReadFlashReply(good.data(), good.size(), 0x1400, row));
    EXPECT_EQ(row[255], 255);
}

} // namespace
