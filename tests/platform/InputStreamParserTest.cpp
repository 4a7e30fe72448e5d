/*
 * Feeds byte chunks to InputStreamParser and compares, line by line, what it hands to its sink.
 * SinkLog plays the receiver's part: it keeps a queue of SysEx buffer lengths, reports the front
 * one when asked, and uses one up for each piece. It writes each short message and each piece as a
 * text line. Each case gives its buffers, a list of steps (chunks fed started or not, a reset, or
 * lost bytes) and the lines expected in order. A last test drives an endless SysEx through a
 * single buffer.
 */
#include "platform/midi/InputStreamParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::midi::InputStreamParser;
using platform::midi::InputStreamSink;
using Bytes = std::vector<std::uint8_t>;

// Uppercase two-digit bytes separated by single spaces, with none before the first, so {F0, 43}
// gives "F0 43" as in the expected lines.
std::string hex(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", byte);
        text += digits;
    }
    return text;
}

// Reads whitespace-separated hex tokens; each is cut to its low 8 bits, and reading stops at the
// first token that is not hex.
Bytes bytesOf(const std::string& text) {
    Bytes bytes;
    std::istringstream in(text);
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

// Queued buffers of given lengths; writes down what the parser hands on, one line each.
class SinkLog : public InputStreamSink {
public:
    // Lengths are queued in the order given; the front one is the next buffer a piece fills.
    explicit SinkLog(std::vector<std::size_t> buffers) : m_buffers(buffers.begin(), buffers.end()) {}

    // The packed value is printed in hex without leading zeros, so 90 40 7F packed as 0x7F4090
    // reads "short 7F4090", or "error 7F4090" when marked invalid.
    void shortMessage(std::uint32_t packed, bool valid) override {
        char text[32];
        std::snprintf(text, sizeof text, "%s %X", valid ? "short" : "error", packed);
        lines.emplace_back(text);
    }
    // Queues one more buffer while feeding goes on, as the endless SysEx test does.
    void addBuffer(std::size_t length) { m_buffers.push_back(length); }
    // Reports 0 when no buffer is queued.
    std::size_t frontBufferLength() override { return m_buffers.empty() ? 0 : m_buffers.front(); }
    // A failing assertion returns at once, so a piece with no buffer, or one longer than its
    // buffer, neither uses up a buffer nor is logged.
    void sysExPiece(std::vector<std::uint8_t> bytes, bool valid) override {
        ASSERT_FALSE(m_buffers.empty()) << "a piece without a buffer";
        ASSERT_LE(bytes.size(), m_buffers.front()) << "a piece longer than its buffer";
        m_buffers.pop_front();
        // long-error marks a piece handed on as invalid, such as the part of a SysEx cut by
        // another status in the cases below.
        lines.push_back((valid ? "long " : "long-error ") + hex(bytes));
    }

    std::vector<std::string> lines;

private:
    std::deque<std::size_t> m_buffers;
};

// A step is a chunk in hex, delivered; "~" before the hex: a chunk that came while input was
// not started; "reset": input reset; "lose": bytes lost before the next chunk.
struct ParserCase {
    // Also the test's name, through the name generator below.
    const char* name;
    // Buffer lengths queued in SinkLog before the first step runs.
    std::vector<std::size_t> buffers;
    std::vector<std::string> steps;
    // Every line the sink must log, in order; an empty list means nothing may be handed on.
    std::vector<std::string> expected;
};

// Makes GoogleTest print a failing case by its name alone.
void PrintTo(const ParserCase& parserCase, std::ostream* out) {
    *out << parserCase.name;
}

class AssemblesTheStream : public ::testing::TestWithParam<ParserCase> {};

// Steps run in order: "reset" drops the SysEx under way, "lose" tells the parser bytes were lost,
// and any other step is a chunk, fed with false after "~" and with true otherwise.
TEST_P(AssemblesTheStream, HandsOnWhatTheStreamHolds) {
    SinkLog sink(GetParam().buffers);
    InputStreamParser parser(sink);
    for (const std::string& step : GetParam().steps) {
        if (step == "reset")
            parser.dropSysEx();
        else if (step == "lose")
            parser.lose();
        else if (step.front() == '~')
            parser.feed(bytesOf(step.substr(1)), false);
        else
            parser.feed(bytesOf(step), true);
    }
    // The whole log is compared, so a missing, extra or reordered line fails the case.
    EXPECT_EQ(sink.lines, GetParam().expected);
}

// Two 8192-byte buffers, longer than any SysEx in the cases that use them, so only the buffer
// cases show pieces.
const std::vector<std::size_t> kTwoBuffers{8192, 8192};

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssemblesTheStream,
    ::testing::Values(
        // Real-time bytes wherever they stand, the SysEx around them whole.
        ParserCase{"ClockInsideAReply",
                   kTwoBuffers,
                   {"F0 43 10 F8 4C 00 F7"},
                   {"short F8", "long F0 43 10 4C 00 F7"}},
        ParserCase{"SensingInsideAReply", kTwoBuffers, {"F0 43 FE 10 F7"}, {"short FE", "long F0 43 10 F7"}},
        ParserCase{"StartAndResetInsideAReply",
                   kTwoBuffers,
                   {"F0 FA 43 FF F7"},
                   {"short FA", "short FF", "long F0 43 F7"}},
        ParserCase{"ClockAsAChunkBetweenChunksOfAReply",
                   kTwoBuffers,
                   {"F0 43 10", "F8", "4C 00 F7"},
                   {"short F8", "long F0 43 10 4C 00 F7"}},
        ParserCase{"SensingGluedToTheFirstChunkOfAReply",
                   kTwoBuffers,
                   {"F0 43 10 FE", "4C F7"},
                   {"short FE", "long F0 43 10 4C F7"}},
        ParserCase{"ReplyInTwoChunks", kTwoBuffers, {"F0 43 10", "4C 00 F7"}, {"long F0 43 10 4C 00 F7"}},
        ParserCase{
            "ReplyInThreeChunks", kTwoBuffers, {"F0 43", "10 4C", "00 F7"}, {"long F0 43 10 4C 00 F7"}},
        ParserCase{
            "RealTimeBetweenShortMessageBytes", kTwoBuffers, {"B0 F8 07 64"}, {"short F8", "short 6407B0"}},
        // A SysEx cut by a status byte, and what still comes of it.
        ParserCase{"SysExCutByAnotherStart",
                   kTwoBuffers,
                   {"F0 01 02 F0 03 F7"},
                   {"long-error F0 01 02", "long F0 03 F7"}},
        ParserCase{"UnfinishedStartInAChunkOfItsOwnBeforeAReply",
                   kTwoBuffers,
                   {"F0 43 10 4C 00", "F0 43 10 4C 00 01 F7"},
                   {"long-error F0 43 10 4C 00", "long F0 43 10 4C 00 01 F7"}},
        ParserCase{"SysExCutByAControlChange",
                   kTwoBuffers,
                   {"F0 01 02 B0 07 64"},
                   {"long-error F0 01 02", "short 6407B0"}},
        ParserCase{"ContinuationAfterACutIsDroppedUpToItsEnd",
                   kTwoBuffers,
                   {"F0 01 02", "B0 07 64", "03 04", "05 F7", "40 7F"},
                   {"long-error F0 01 02", "short 6407B0", "error 7F40"}},
        ParserCase{"ContinuationGluedAfterTheCuttingMessageIsNoRunningStatus",
                   kTwoBuffers,
                   {"F0 01 02 B0 07 64 03 04 F7"},
                   {"long-error F0 01 02", "short 6407B0"}},
        ParserCase{"RunningStatusOfALaterMessageHoldsWhileTheRestIsAwaited",
                   kTwoBuffers,
                   {"F0 01 B0 07 64 02 90 40 7F 41 7F"},
                   {"long-error F0 01", "short 6407B0", "short 7F4090", "short 7F4190"}},
        ParserCase{"OrphanDataIsDroppedWhileACutSysExHasNotEnded",
                   kTwoBuffers,
                   {"F0 01 02 F0 03 F7", "40 7F"},
                   {"long-error F0 01 02", "long F0 03 F7"}},
        ParserCase{"ForeignSysExAroundAReply",
                   kTwoBuffers,
                   {"F0 7E 01", "02 03", "F0 43 10 F7", "04 05", "06 F7"},
                   {"long-error F0 7E 01 02 03", "long F0 43 10 F7"}},
        // Short messages.
        ParserCase{"OrphanDataIsAnInvalidShortMessage", kTwoBuffers, {"40 7F"}, {"error 7F40"}},
        ParserCase{"TwoDataBytesUpToTheNextStatusAreOneError",
                   kTwoBuffers,
                   {"40 41 90 40 7F"},
                   {"error 4140", "short 7F4090"}},
        // A port opened in the middle of another device's SysEx: its rest comes without a start.
        ParserCase{"MoreDataBytesThanAShortMessageAreTheRestOfAnUnseenSysEx",
                   kTwoBuffers,
                   {"40 41 42 43 90 40 7F", "44 45"},
                   {"short 7F4090"}},
        ParserCase{"RestOfAnUnseenSysExAroundAReplyEndsAtItsEnd",
                   kTwoBuffers,
                   {"01 02 03 04 05", "F0 43 10 F7", "06 07", "08 F7", "40 7F"},
                   {"long F0 43 10 F7", "error 7F40"}},
        ParserCase{"DataBytesEndingInAnEndAreTheTailOfAnUnseenSysEx",
                   kTwoBuffers,
                   {"05 F7", "40 7F"},
                   {"error 7F40"}},
        ParserCase{"LoneEndIsAnInvalidShortMessage", kTwoBuffers, {"F7"}, {"error F7"}},
        ParserCase{
            "IncompleteShortAtTheEndOfAChunk", kTwoBuffers, {"90 40", "7F"}, {"error 4090", "error 7F"}},
        ParserCase{
            "ShortInterruptedByAStatus", kTwoBuffers, {"90 40 B0 07 64"}, {"error 4090", "short 6407B0"}},
        ParserCase{
            "ShortInterruptedByASysEx", kTwoBuffers, {"90 40 F0 01 F7"}, {"error 4090", "long F0 01 F7"}},
        ParserCase{"LengthsByStatus",
                   kTwoBuffers,
                   {"C3 05 D0 40 E0 00 40 F1 10 F2 01 02 F3 03 F6 F4"},
                   {"short 5C3", "short 40D0", "short 4000E0", "short 10F1", "short 201F2", "short 3F3",
                    "short F6", "short F4"}},
        ParserCase{"RunningStatusWithinAChunk",
                   kTwoBuffers,
                   {"90 40 7F 41 7F 42 00"},
                   {"short 7F4090", "short 7F4190", "short 4290"}},
        ParserCase{"RunningStatusAcrossRealTime",
                   kTwoBuffers,
                   {"C0 05 F8 06"},
                   {"short 5C0", "short F8", "short 6C0"}},
        ParserCase{"RunningStatusEndsWithTheChunk",
                   kTwoBuffers,
                   {"90 40 7F", "41 7F"},
                   {"short 7F4090", "error 7F41"}},
        ParserCase{"RunningStatusEndsAtSystemCommon",
                   kTwoBuffers,
                   {"90 40 7F F6 41 7F"},
                   {"short 7F4090", "short F6", "error 7F41"}},
        ParserCase{"RunningStatusEndsAtASysEx",
                   kTwoBuffers,
                   {"90 40 7F F0 01 F7 41 7F"},
                   {"short 7F4090", "long F0 01 F7", "error 7F41"}},
        // Buffers.
        ParserCase{"SysExLongerThanItsBufferComesInPieces",
                   {4, 4, 4},
                   {"F0 01 02 03 04 05 06 07 08 F7"},
                   {"long F0 01 02 03", "long 04 05 06 07", "long 08 F7"}},
        ParserCase{"PiecesGoOnAcrossChunks",
                   {4, 4},
                   {"F0 01", "02 03 04", "05 F7"},
                   {"long F0 01 02 03", "long 04 05 F7"}},
        ParserCase{"EndThatNoLongerFitsTakesTheNextBuffer",
                   {4, 4},
                   {"F0 01 02 03 F7"},
                   {"long F0 01 02 03", "long F7"}},
        ParserCase{"WithoutABufferTheSysExIsDropped", {}, {"F0 01 02 F7", "90 40 7F"}, {"short 7F4090"}},
        ParserCase{"RestIsDroppedWhenTheBuffersRunOut",
                   {4},
                   {"F0 01 02 03 04 05 F7", "F0 09 F7"},
                   {"long F0 01 02 03"}},
        ParserCase{"CutRightAfterAFullPieceUsesNoFurtherBuffer",
                   {4, 4},
                   {"F0 01 02 03 B0 07 64", "F0 05 F7"},
                   {"long F0 01 02 03", "short 6407B0", "long F0 05 F7"}},
        // Start, reset and lost bytes.
        ParserCase{"NothingIsHandedOnBeforeStart", kTwoBuffers, {"~90 40 7F F8 40 7F F0 01 F7"}, {}},
        ParserCase{"SysExBegunBeforeStartIsSkipped",
                   kTwoBuffers,
                   {"~F0 01 02", "03 F7", "F0 05 F7"},
                   {"long F0 05 F7"}},
        ParserCase{"ResetDropsTheSysExUnderWayAndSkipsItsRest",
                   kTwoBuffers,
                   {"F0 01 02", "reset", "03 04 F7", "F0 05 F7"},
                   {"long F0 05 F7"}},
        ParserCase{"LostBytesCutTheSysExUnderWay",
                   kTwoBuffers,
                   {"F0 01 02", "lose", "03 04 F7", "F0 05 F7"},
                   {"long-error F0 01 02", "long F0 05 F7"}},
        ParserCase{"LostBytesLeaveShortMessagesAlone", kTwoBuffers, {"lose", "90 40 7F"}, {"short 7F4090"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An endless SysEx fills the front buffer once and is dropped from then on, even when a buffer
// is queued meanwhile; what follows its end goes to that buffer.
TEST(InputStreamParser, EndlessSysExFillsOneBufferAndIsThenDropped) {
    // One 16-byte buffer: the SysEx started below fills it with F0 7E and fourteen 11 bytes.
    SinkLog sink({16});
    InputStreamParser parser(sink);
    parser.feed(bytesOf("F0 7E"), true);
    // A thousand chunks of a thousand data bytes keep the SysEx going far past its buffer.
    const Bytes chunk(1000, 0x11);
    for (int i = 0; i < 1000; ++i) {
        parser.feed(chunk, true);
        // A buffer queued after the eleventh chunk must stay unused by the rest of that SysEx.
        if (i == 10)
            sink.addBuffer(16);
    }
    // F7 ends the dropped SysEx with no output, and the next SysEx is the first to go to the
    // buffer queued meanwhile.
    parser.feed(bytesOf("F7 F0 43 F7"), true);
    const std::vector<std::string> expected{"long F0 7E 11 11 11 11 11 11 11 11 11 11 11 11 11 11",
                                            "long F0 43 F7"};
    EXPECT_EQ(sink.lines, expected);
}

} // namespace
