/*
 * Tests ZerbBox directly through Receive, without threads or wire timing. The tests cover exact
 * reply frames, the memory and flash that requests act on, which commands each mode serves, what
 * malformed input the box ignores, and how each fault changes its output. Requests come from the
 * link library's builders, and replies are judged by its decoders and TestReply, so both sides of
 * the protocol meet here. Two parameterized suites cover the starting memory for each firmware
 * version and the faults that spoil a reply.
 */
#include "tests/sim/ZerbBox.h"

#include "link/NibblePacking.h"
#include "link/ReplyAcceptance.h"
#include "link/SysExFrame.h"
#include "link/SysExProtocol.h"
#include "link/SysExReplies.h"
#include "link/SysExRequests.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <string>

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The one sysex reply to a request, or an empty vector when the box stays silent.
Bytes Ask(ZerbBox& box, const Bytes& request) {
    // Skips vanish outputs and messages not starting with 0xF0, such as a broken note-on, and
    // returns the first SysEx; when a cut SysEx is prepended, that is the whole combined message.
    for (const BoxOutput& out : box.Receive(request))
        if (out.kind == BoxOutput::Kind::Message && out.bytes.front() == 0xF0)
            return out.bytes;
    return {};
}

std::array<std::uint8_t, 256> Row(std::uint8_t first) {
    // Counts up from first and wraps past 0xFF, because the element type is uint8_t.
    std::array<std::uint8_t, 256> row{};
    std::iota(row.begin(), row.end(), first);
    return row;
}

TEST(ZerbBox, VersionReplyTellsFirmwareByBootloaderZero) {
    // The two expected frames differ only in the bootloader version nibbles and the checksum.
    ZerbBox box({BoxMode::Firmware, 1, 2, 3, 0});
    EXPECT_EQ(Ask(box, MakeGetVersionRequest()), (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x01, 0x00, 0x00, 0x00,
                                                        0x00, 0x03, 0x00, 0x00, 0x00, 0x7C, 0xF7}));
    box.SetMode(BoxMode::Bootloader);
    EXPECT_EQ(Ask(box, MakeGetVersionRequest()), (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x01, 0x01, 0x00, 0x02,
                                                        0x00, 0x03, 0x00, 0x00, 0x00, 0x79, 0xF7}));
}

TEST(ZerbBox, EchoRepliesAreEightBytes) {
    ZerbBox box;
    // Commands that only confirm get the frame with no nibbles: eight bytes.
    EXPECT_EQ(Ask(box, MakeWriteMemoryRequest(0, std::array<std::uint8_t, 32>{})),
              (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7}));
    box.SetMode(BoxMode::Bootloader);
    EXPECT_EQ(Ask(box, MakeVerifyOkRequest()), (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x09, 0x77, 0xF7}));
    EXPECT_EQ(Ask(box, MakeEraseFlashRequest(1, 0x1400)),
              (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x04, 0x7C, 0xF7}));
    EXPECT_EQ(Ask(box, MakeWriteFlashRequest(0x1400, Row(0))),
              (Bytes{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x03, 0x7D, 0xF7}));
}

TEST(ZerbBox, MemoryWrittenInBlocksReadsBack) {
    ZerbBox box;
    std::array<std::uint8_t, 32> block{};
    std::iota(block.begin(), block.end(), std::uint8_t{0x80});
    Ask(box, MakeWriteMemoryRequest(224, block));
    // The block at 224 ends exactly at the last byte: 0x80 + 31 = 0x9F at offset 255.
    EXPECT_EQ(box.Memory()[224], 0x80);
    EXPECT_EQ(box.Memory()[255], 0x9F);

    const Bytes reply = Ask(box, MakeReadMemoryRequest(224));
    ASSERT_EQ(reply.size(), READ_MEMORY_REPLY_LENGTH);
    std::array<std::uint8_t, 32> read{};
    ASSERT_TRUE(DecodeReadMemoryReply(reply.data(), reply.size(), 224, read));
    EXPECT_EQ(read, block);
}

// A new box: the factory settings of its firmware's settings layout, every other byte zero.
struct NewBoxCase {
    const char* name;
    BoxConfig config;
    std::map<std::size_t, std::uint8_t> nonZero;
};

// Lets gtest print the case name instead of its bytes.
void PrintTo(const NewBoxCase& c, std::ostream* os) {
    *os << c.name;
}

// Version 2: size marker 254, ZerbMode 1, heel calibration 64, wrap on, range 0 to 98, ON value
// 127, end marker. Version 1: size marker 242, ZerbMode 1, ON value 127 of every switch, end marker.
const std::map<std::size_t, std::uint8_t> kFactoryV2{
    {0, 0xFE},  {2, 0x01},   {7, 0x40},   {71, 0x40},  {11, 0x62}, {41, 0x62},
    {75, 0x62}, {105, 0x62}, {15, 0x7F},  {45, 0x7F},  {79, 0x7F}, {109, 0x7F},
    {36, 0x08}, {66, 0x08},  {100, 0x08}, {130, 0x08}, {252, 0x42}};
const std::map<std::size_t, std::uint8_t> kFactoryV1{{0, 0xF2},   {2, 0x01},   {19, 0x7F}, {76, 0x7F},
                                                     {137, 0x7F}, {194, 0x7F}, {241, 0x42}};

class NewBox : public testing::TestWithParam<NewBoxCase> {};

TEST_P(NewBox, AnswersReadsWithItsStartingMemory) {
    ZerbBox box(GetParam().config);
    std::map<std::size_t, std::uint8_t> nonZero;
    // The offset is a uint8_t, so adding 32 after 224 would wrap to 0; the loop therefore ends
    // with the explicit break at 224 rather than with a condition.
    for (std::uint8_t offset = 0;; offset += 32) {
        const Bytes reply = Ask(box, MakeReadMemoryRequest(offset));
        std::array<std::uint8_t, 32> block{};
        // int{offset} prints the offset as a number, not as a character.
        ASSERT_TRUE(DecodeReadMemoryReply(reply.data(), reply.size(), offset, block)) << int{offset};
        for (std::size_t i = 0; i < block.size(); ++i)
            if (block[i] != 0)
                nonZero[offset + i] = block[i];
        if (offset == 224)
            break;
    }
    EXPECT_EQ(nonZero, GetParam().nonZero);
}

// Firmware 3.0 (the default) and 2.0 share one layout and 1.5 has the other; asking for zeros
// leaves every byte zero whatever the version.
INSTANTIATE_TEST_SUITE_P(
    Sim, NewBox,
    testing::Values(NewBoxCase{"Firmware30", {}, kFactoryV2},
                    NewBoxCase{"Firmware20", {.fwMajor = 2, .fwMinor = 0}, kFactoryV2},
                    NewBoxCase{"Firmware15", {.fwMajor = 1, .fwMinor = 5}, kFactoryV1},
                    NewBoxCase{"ZerosAskedFor", {.memory = BoxMemory::Zeros}, {}},
                    NewBoxCase{"Firmware15ZerosAskedFor", {.fwMajor = 1, .memory = BoxMemory::Zeros}, {}}),
    [](const testing::TestParamInfo<NewBoxCase>& info) { return info.param.name; });

TEST(ZerbBox, AnalogInputsAnswerTheirChannel) {
    ZerbBox box;
    box.SetAnalog(2, 0x1234);
    const Bytes request = MakeReadAnalogRequest(2);
    const Bytes reply = Ask(box, request);
    // TestReply checks the reply against the request it answers before the value is decoded.
    ASSERT_EQ(TestReply(request.data(), reply.data(), reply.size()), ReplyVerdict::Accepted);
    std::uint16_t value = 0;
    ASSERT_TRUE(DecodeReadAnalogReply(reply.data(), reply.size(), value));
    EXPECT_EQ(value, 0x1234);
}

TEST(ZerbBox, EachModeServesOnlyItsCommands) {
    // A default box is in firmware mode.
    ZerbBox box;
    EXPECT_TRUE(Ask(box, MakeVerifyOkRequest()).empty());
    EXPECT_TRUE(Ask(box, MakeReadFlashRequest(0x1400)).empty());
    box.SetMode(BoxMode::Bootloader);
    EXPECT_TRUE(Ask(box, MakeReadMemoryRequest(0)).empty());
    EXPECT_TRUE(Ask(box, MakeReadAnalogRequest(0)).empty());
    // The version request is served in either mode.
    EXPECT_FALSE(Ask(box, MakeGetVersionRequest()).empty());
}

TEST(ZerbBox, MalformedRequestsAreIgnored) {
    ZerbBox box;
    Bytes badChecksum = MakeReadMemoryRequest(0);
    // Index 8 of the 10-byte read request is its checksum, at size minus two.
    badChecksum[8] ^= 1;
    Bytes truncated = MakeWriteMemoryRequest(0, std::array<std::uint8_t, 32>{});
    truncated.erase(truncated.begin() + 10, truncated.begin() + 20);
    truncated[truncated.size() - 2] = 0; // keep only the length wrong
    const Bytes nibbles = Bytes(truncated.begin() + 6, truncated.end() - 2);
    // The request is rebuilt with a valid frame and checksum, so only the nibble count is wrong:
    // 56 nibbles where a write-memory request needs 66.
    truncated = BuildSysExFrame(SYSEX_REQUEST, CMD_WRITE_MEMORY, nibbles);
    // A reply frame sent to the box fails the request-marker check.
    const Bytes reply{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7};

    EXPECT_TRUE(Ask(box, badChecksum).empty());
    EXPECT_TRUE(Ask(box, truncated).empty());
    EXPECT_TRUE(Ask(box, reply).empty());
    EXPECT_EQ(box.IgnoredMessages(), 3);
    // Ignored messages are counted but never recorded as requests.
    EXPECT_TRUE(box.Requests().empty());
}

TEST(ZerbBox, FlashProgramsOnlyErasedBitsAndReadsPhantomBytesAsZero) {
    ZerbBox box({BoxMode::Bootloader});
    const auto row = Row(0x10);
    // Written at address 0x1400 and read back from image index 0x2800 onward; byte 3 of each group
    // of four reads as zero.
    Ask(box, MakeWriteFlashRequest(0x1400, row)); // flash starts erased
    EXPECT_EQ(box.FlashAt(0x2800), 0x10);
    EXPECT_EQ(box.FlashAt(0x2803), 0x00);

    std::array<std::uint8_t, 256> ones{};
    ones.fill(0xFF);
    ones[0] = 0x0F;
    // The results match a bitwise AND with what is already there: 0x10 & 0x0F = 0x00 and 0x11 &
    // 0xFF = 0x11.
    Ask(box, MakeWriteFlashRequest(0x1400, ones)); // programming never sets a bit
    EXPECT_EQ(box.FlashAt(0x2800), 0x00);
    EXPECT_EQ(box.FlashAt(0x2801), 0x11);

    Ask(box, MakeEraseFlashRequest(1, 0x1400));
    const Bytes reply = Ask(box, MakeReadFlashRequest(0x1400));
    std::array<std::uint8_t, 256> read{};
    ASSERT_TRUE(DecodeReadFlashReply(reply.data(), reply.size(), 0x1400, read));
    for (std::size_t p = 0; p < read.size(); ++p)
        EXPECT_EQ(read[p], p % 4 == 3 ? 0x00 : 0xFF) << p;
    EXPECT_EQ(box.ErasedPages(), 1);
    EXPECT_EQ(box.RowsWritten(), 2);
}

TEST(ZerbBox, ErasePagesCoverWholePagesFromTheFirstAddress) {
    ZerbBox box({BoxMode::Bootloader});
    const std::array<std::uint8_t, 3> data{1, 2, 3};
    // Pages are 2048 image bytes here, so erasing three pages from 0x1400 reaches just below
    // 0x2800 + 3 × 2048.
    box.ProgramFlash(0x2800 + 3 * 2048 - 4, data); // last instruction of the third page
    box.ProgramFlash(0x2800 + 3 * 2048, data);     // first of the fourth
    Ask(box, MakeEraseFlashRequest(3, 0x1400));
    EXPECT_EQ(box.FlashAt(0x2800 + 3 * 2048 - 4), 0xFF);
    EXPECT_EQ(box.FlashAt(0x2800 + 3 * 2048), 0x01);
    EXPECT_EQ(box.ErasedPages(), 3);
}

TEST(ZerbBox, BootloaderAreaIsNeverErasedOrWritten) {
    ZerbBox box({BoxMode::Bootloader});
    const std::array<std::uint8_t, 1> code{0x42};
    box.ProgramFlash(0x100, code);
    Ask(box, MakeEraseFlashRequest(2, 0x0000));
    // Both requests touch the area below 0x1400, so both are refused and counted; the write at
    // 0x13FF would start at image index 0x27FE, which stays erased.
    Ask(box, MakeWriteFlashRequest(0x13FF, Row(0)));
    EXPECT_EQ(box.FlashAt(0x100), 0x42);
    EXPECT_EQ(box.FlashAt(0x27FE), 0xFF);
    EXPECT_EQ(box.RefusedFlashRequests(), 2);
}

TEST(ZerbBox, AddressesRequestedNameEachRowOnceWhateverTheRepeats) {
    ZerbBox box({BoxMode::Bootloader});
    Ask(box, MakeWriteFlashRequest(0x1400, Row(0)));
    Ask(box, MakeWriteFlashRequest(0x1400, Row(0))); // sent again after a lost reply
    Ask(box, MakeWriteFlashRequest(0x1480, Row(1)));
    Ask(box, MakeReadFlashRequest(0x1480));
    // The repeated write at 0x1400 counts once, and reads and writes are kept apart by command.
    EXPECT_EQ(box.AddressesRequested(CMD_WRITE_FLASH), (std::set<std::uint32_t>{0x1400, 0x1480}));
    EXPECT_EQ(box.AddressesRequested(CMD_READ_FLASH), (std::set<std::uint32_t>{0x1480}));
    EXPECT_EQ(box.AddressesRequested(CMD_ERASE_FLASH), std::set<std::uint32_t>{});
}

TEST(ZerbBox, RestartStartsFirmwareOnlyAfterVerifyOk) {
    ZerbBox box({BoxMode::Bootloader});
    // A restart never answers, with or without a verify.
    EXPECT_TRUE(box.Receive(MakeRestartRequest()).empty());
    EXPECT_EQ(box.Mode(), BoxMode::Bootloader);
    Ask(box, MakeVerifyOkRequest());
    EXPECT_TRUE(box.Receive(MakeRestartRequest()).empty());
    EXPECT_EQ(box.Mode(), BoxMode::Firmware);
    // Both restarts are counted, including the one that stayed in the bootloader.
    EXPECT_EQ(box.Restarts(), 2);
}

TEST(ZerbBox, EraseWithdrawsAnEarlierVerifyOk) {
    ZerbBox box({BoxMode::Bootloader});
    Ask(box, MakeVerifyOkRequest());
    // The erase must clear the verify, so a restart cannot start half-written firmware.
    Ask(box, MakeEraseFlashRequest(1, 0x1400));
    EXPECT_FALSE(box.Verified());
}

struct FaultCase {
    std::string name;
    FaultRule rule;
    Bytes request;
    // Expected verdict of the acceptance tests, and whether the command echo and own echo hold.
    ReplyVerdict verdict;
    bool commandEcho;
    bool ownEcho;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, SpoilTheReplyAsNamed) {
    ZerbBox box;
    // A nonzero analog value lets the late reply's content be checked.
    box.SetAnalog(0, 0x0102);
    box.AddFault(GetParam().rule);
    const Bytes& request = GetParam().request;
    const Bytes reply = Ask(box, request);
    ASSERT_FALSE(reply.empty());
    // Cases that TestReply rejects stop here; the echo checks apply only to accepted replies.
    ASSERT_EQ(TestReply(request.data(), reply.data(), reply.size()), GetParam().verdict);
    if (GetParam().verdict != ReplyVerdict::Accepted)
        return;
    const std::uint8_t command = request[SYSEX_CMD_POS];
    EXPECT_EQ(IsCommandEcho(reply.data(), command), GetParam().commandEcho);
    if (GetParam().commandEcho) {
        std::array<std::uint8_t, 32> block{};
        std::uint16_t value = 0;
        // Read memory is decoded against offset 32, the offset requested, so a wrong offset or a
        // short reply fails; the analog reply is decoded without an expected channel.
        const bool own = command == CMD_READ_MEMORY
                             ? DecodeReadMemoryReply(reply.data(), reply.size(), 32, block)
                             : DecodeReadAnalogReply(reply.data(), reply.size(), value);
        EXPECT_EQ(own, GetParam().ownEcho);
    }
    // The fault is used up: the next request is answered cleanly.
    const Bytes next = Ask(box, request);
    EXPECT_EQ(TestReply(request.data(), next.data(), next.size()), ReplyVerdict::Accepted);
}

// Only a bad checksum is rejected by TestReply; the other spoiled replies pass it and fail the
// command echo or the decoder instead. LateReply only sets a delay field and Receive does not
// wait, so its reply is intact.
INSTANTIATE_TEST_SUITE_P(Sim, Faults,
                         testing::Values(FaultCase{"BadChecksum",
                                                   {Fault::BadChecksum},
                                                   MakeReadMemoryRequest(32),
                                                   ReplyVerdict::BadChecksum,
                                                   false,
                                                   false},
                                         FaultCase{"WrongCommandEcho",
                                                   {Fault::WrongCommandEcho},
                                                   MakeReadMemoryRequest(32),
                                                   ReplyVerdict::Accepted,
                                                   false,
                                                   false},
                                         FaultCase{"WrongOffsetEcho",
                                                   {Fault::WrongParamEcho},
                                                   MakeReadMemoryRequest(32),
                                                   ReplyVerdict::Accepted,
                                                   true,
                                                   false},
                                         FaultCase{"ShortReply",
                                                   {.fault = Fault::ShortReply, .shortLength = 12},
                                                   MakeReadMemoryRequest(32),
                                                   ReplyVerdict::Accepted,
                                                   true,
                                                   false},
                                         FaultCase{"LateReplyIsIntact",
                                                   {.fault = Fault::LateReply,
                                                    .delay = std::chrono::milliseconds(5)},
                                                   MakeReadAnalogRequest(0),
                                                   ReplyVerdict::Accepted,
                                                   true,
                                                   true}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(ZerbBoxFaults, RulesMatchCommandAndParameterAfterSkipping) {
    ZerbBox box;
    // Requests for offset 64 do not match, so the three silences go to offset 96 and the fourth
    // request is answered.
    box.AddFault({.fault = Fault::NoReply, .command = CMD_READ_MEMORY, .param = 96, .times = 3});
    EXPECT_FALSE(Ask(box, MakeReadMemoryRequest(64)).empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Ask(box, MakeReadMemoryRequest(96)).empty());
    EXPECT_FALSE(Ask(box, MakeReadMemoryRequest(96)).empty());

    // A rule without a command or param matches every request; skip=2 lets two requests through,
    // and times=-1 never runs out.
    box.AddFault({.fault = Fault::NoReply, .skip = 2, .times = -1});
    EXPECT_FALSE(Ask(box, MakeGetVersionRequest()).empty());
    EXPECT_FALSE(Ask(box, MakeGetVersionRequest()).empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Ask(box, MakeGetVersionRequest()).empty());
}

TEST(ZerbBoxFaults, InvalidShortMessageGoesOutBeforeTheReply) {
    ZerbBox box;
    box.AddFault({.fault = Fault::InvalidShortMessage});
    const auto out = box.Receive(MakeGetVersionRequest());
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, (Bytes{0x90, 0x40}));
    EXPECT_EQ(out[1].bytes.size(), VERSION_REPLY_LENGTH);
}

// Traffic of other devices around the reply: the reply itself stays intact behind it.
TEST(ZerbBoxFaults, ForeignTrafficGoesOutJustBeforeTheReply) {
    const Bytes request = MakeGetVersionRequest();
    ZerbBox box;
    box.AddFault({.fault = Fault::ForeignSysEx});
    box.AddFault({.fault = Fault::RequestEcho});
    box.AddFault({.fault = Fault::CutSysEx});

    // Each request takes one rule, in the order the rules were added: foreign SysEx, then the
    // echo, then the cut.
    auto out = box.Receive(request);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x41, 0x0E, 0x03, 0x00, 0x00, 0x00, 0x01,
                                   0x00, 0x00, 0xF7}));
    const Bytes reply = out[1].bytes;
    EXPECT_EQ(TestReply(request.data(), reply.data(), reply.size()), ReplyVerdict::Accepted);

    out = box.Receive(request);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].bytes, request);
    // The reply behind the foreign traffic is the same each time.
    EXPECT_EQ(out[1].bytes, reply);

    out = box.Receive(request);
    // The cut SysEx is not a separate output; it is prefixed to the reply in one message.
    ASSERT_EQ(out.size(), 1u);
    Bytes cutThenReply{0xF0, 0x43, 0x10, 0x4C, 0x00};
    cutThenReply.insert(cutThenReply.end(), reply.begin(), reply.end());
    EXPECT_EQ(out[0].bytes, cutThenReply);
}

TEST(ZerbBoxFaults, VanishingPortSendsNoReply) {
    ZerbBox box;
    box.AddFault({.fault = Fault::VanishPort});
    const auto out = box.Receive(MakeGetVersionRequest());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, BoxOutput::Kind::Vanish);
}

TEST(ZerbBoxFaults, WrongCountEchoOfAFlashRead) {
    ZerbBox box({BoxMode::Bootloader});
    box.AddFault({.fault = Fault::WrongCountEcho});
    const Bytes request = MakeReadFlashRequest(0x1400);
    const Bytes reply = Ask(box, request);
    ASSERT_EQ(TestReply(request.data(), reply.data(), reply.size()), ReplyVerdict::Accepted);
    std::array<std::uint8_t, 256> row{};
    // The count nibble is zeroed, so the decoder refuses the reply, while the address read from
    // byte 8 still names 0x1400.
    EXPECT_FALSE(DecodeReadFlashReply(reply.data(), reply.size(), 0x1400, row));
    EXPECT_EQ(UnpackAddress24(reply.data() + 8), 0x1400u);
}

} // namespace
} // namespace sim
