/*
 * Tests the link's communicator against a simulated box reached through a loopback MIDI backend.
 * They cover opening and closing both devices, failures while closing, reading versions, analog
 * inputs, memory and flash, retries under injected reply faults, late and oversized replies, and
 * reports of invalid short messages. Each test first builds a sim::LoopbackBox and only then opens
 * the communicator, so the link finds the loopback devices. The timing overrides replace the
 * link's pauses: a silent attempt costs 14 counted pauses, so three attempts cost 42. Results are
 * checked through the return values, the communicator's device states and the requests the box has
 * counted.
 */
#include "link/CMIDICommunicator.h"
#include "link/ReceiveBuffer.h"
#include "link/SysExProtocol.h"
#include "link/SysExRequests.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/LoopbackPeer.h"
#include "tests/gui/support/UiTesting.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <ostream>
#include <string>

namespace {

using sim::BoxMode;
using sim::Fault;
using sim::FaultRule;

// Requests of the command the box has received once `expected` have come (or a while later),
// counted when every request the link has sent so far has reached the box: a further one sent by
// mistake counts too.
std::size_t Sent(sim::LoopbackBox& box, std::uint8_t command, std::size_t expected) {
    // The first wait lets the expected requests arrive. Draining the backend's callbacks then
    // flushes anything still on its way out, so the second count also includes an extra request
    // the link sent by mistake.
    box.WaitForRequests(command, expected);
    EXPECT_TRUE(box.Backend().drainCallbacks(std::chrono::seconds(5))) << "a request hangs in the output";
    return box.WaitForRequests(command, expected);
}

TEST(Communicator, OpensBothDevicesAndClosesThem) {
    sim::LoopbackBox box;
    // The global communicator starts every test closed.
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    g_communicator.Close(); // closed: nothing happens
    // Open answers 1 on success and creates the receiver that the input device calls.
    ASSERT_EQ(g_communicator.Open(0, 0), 1);
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    EXPECT_NE(g_communicator.m_pReceiver, nullptr);
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::OPENED);
    EXPECT_EQ(g_communicator.m_outDevice.GetState(), midi::CMIDIOutDevice::OPENED);
    // Open while open closes first, so the devices can be opened again.
    ASSERT_EQ(g_communicator.Open(0, 0), 1);
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    g_communicator.Close();
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    // Close drops the receiver once the input device is closed.
    EXPECT_EQ(g_communicator.m_pReceiver, nullptr);
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::CLOSED);
    EXPECT_EQ(g_communicator.m_outDevice.GetState(), midi::CMIDIOutDevice::CLOSED);
}

// A link still open when the program ends is closed by the communicator's destructor.
TEST(Communicator, DestroyingAnOpenLinkClosesBothDevices) {
    sim::LoopbackBox box;
    using platform::midi::MidiOperation;
    int inCloses = 0;
    int outCloses = 0;
    {
        // This communicator is local, so leaving the block runs its destructor while it is still
        // open.
        CMIDICommunicator link;
        ASSERT_EQ(link.Open(0, 0), 1);
        // The counts are taken after Open, so only the closes made by the destructor are compared
        // below.
        inCloses = box.Backend().callCount(MidiOperation::CloseInput);
        outCloses = box.Backend().callCount(MidiOperation::CloseOutput);
    }
    EXPECT_EQ(box.Backend().callCount(MidiOperation::CloseInput), inCloses + 1);
    EXPECT_EQ(box.Backend().callCount(MidiOperation::CloseOutput), outCloses + 1);
}

// Nothing may leave the destructor: a link whose input will not close at first is still closed
// as far as it can be, without ending the program.
TEST(Communicator, DestroyingALinkWhoseInputCloseFailsEndsQuietly) {
    sim::LoopbackBox box;
    using platform::midi::MidiOperation;
    int outCloses = 0;
    {
        CMIDICommunicator link;
        ASSERT_EQ(link.Open(0, 0), 1);
        outCloses = box.Backend().callCount(MidiOperation::CloseOutput);
        // Only the first input close fails. The destructor's further try succeeds, and the test
        // checks the device ends up closed.
        box.Backend().setFailure(MidiOperation::CloseInput, platform::midi::MidiResult::DriverError, 1);
    }
    EXPECT_EQ(box.Backend().callCount(MidiOperation::CloseOutput), outCloses + 1);
    EXPECT_FALSE(box.Peer().inputOpen()) << "the input device is closed by a further try";
}

// Close goes on past a failing input device: the output device is closed all the same and the
// failure reaches the caller. The receiver stays while the platform may still call it, and the
// next Open, which closes the input device first, replaces it.
TEST(Communicator, CloseGoesOnPastAFailingInputDeviceAndPassesTheFailureOn) {
    sim::LoopbackBox box;
    using platform::midi::MidiOperation;
    box.OpenCommunicator();
    const int outCloses = box.Backend().callCount(MidiOperation::CloseOutput);
    box.Backend().setFailure(MidiOperation::CloseInput, platform::midi::MidiResult::DriverError, 1);
    // The input failure surfaces as an exception, yet the link already counts as closed and the
    // output close has gone through.
    EXPECT_THROW(g_communicator.Close(), midi::CMIDIInException);
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_EQ(g_communicator.m_outDevice.GetState(), midi::CMIDIOutDevice::CLOSED);
    EXPECT_EQ(box.Backend().callCount(MidiOperation::CloseOutput), outCloses + 1);
    // The input device and its receiver stay in place because the platform may still deliver
    // messages to them.
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::OPENED);
    EXPECT_NE(g_communicator.m_pReceiver, nullptr);

    // Reopening must work from this half-closed state. The version read proves the new receiver
    // gets replies.
    ASSERT_EQ(g_communicator.Open(0, 0), 1);
    std::uint8_t v[4] = {};
    EXPECT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    g_communicator.Close();
    EXPECT_EQ(g_communicator.m_pReceiver, nullptr);
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::CLOSED);
    EXPECT_FALSE(box.Peer().inputOpen());
}

TEST(Communicator, FailedOpenThrowsAndLeavesTheLinkToClose) {
    sim::LoopbackBox box;
    // Output device 7 fails to open after the input device was opened. The link is left open with
    // its input, so the caller has to call Close.
    EXPECT_THROW(g_communicator.Open(0, 7), midi::CMIDIOutException);
    EXPECT_EQ(g_communicator.m_bOpen, 1);
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::OPENED);
    g_communicator.Close();
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::CLOSED);
}

TEST(Communicator, ReadsVersionsOfFirmwareAndBootloader) {
    sim::LoopbackBox box({.mode = BoxMode::Firmware, .blMajor = 1, .blMinor = 2, .fwMajor = 2, .fwMinor = 1});
    box.OpenCommunicator();
    // The nines show whether GetVersion writes all four bytes.
    std::uint8_t v[4] = {9, 9, 9, 9};
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    // In firmware mode the first two bytes, the bootloader version, come back as 0, and the
    // firmware version 2.1 follows.
    EXPECT_EQ((std::array{v[0], v[1], v[2], v[3]}), (std::array<std::uint8_t, 4>{0, 0, 2, 1}));
    box.Box().SetMode(BoxMode::Bootloader);
    // After switching to bootloader mode the same request also returns bootloader version 1.2.
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_EQ((std::array{v[0], v[1], v[2], v[3]}), (std::array<std::uint8_t, 4>{1, 2, 2, 1}));
}

TEST(Communicator, ReceiveReplyAnswersTheWholeMessageLength) {
    sim::LoopbackBox box;
    box.OpenCommunicator();
    const auto request = MakeReadMemoryRequest(32);
    // Recording starts before the request goes out, so a fast reply cannot arrive before the input
    // is listening.
    g_communicator.ListenForReply();
    g_communicator.m_outDevice.SendMsg(request.data(), static_cast<std::uint32_t>(request.size()));
    std::array<std::uint8_t, REPLY_BUFFER_SIZE> reply{};
    // ReceiveReply returns the full stored message length: 74 bytes for a 32-byte read. Index 5
    // holds the echoed command and index 73, the last byte, is the SysEx end 0xF7.
    EXPECT_EQ(g_communicator.ReceiveReply(reply.data()), 74);
    EXPECT_EQ(reply[5], CMD_READ_MEMORY);
    EXPECT_EQ(reply[73], 0xF7);
    // An accepted arrival stops recording again.
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::OPENED);
}

TEST(Communicator, SilentBoxCostsFortyTwoPausesAndThreeSends) {
    sim::LoopbackBox box;
    sim::CountedReplyTiming counted;
    // A times value of -1 keeps the fault for every request.
    box.Box().AddFault({.fault = Fault::NoReply, .times = -1});
    box.OpenCommunicator();
    std::uint8_t v[4] = {7, 7, 7, 7};
    // Failure returns 0 and leaves the output bytes at their sevens.
    EXPECT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 0);
    // 42 pauses are 3 attempts of 14 pauses each.
    EXPECT_EQ(counted.Pauses(), 42);
    EXPECT_EQ(Sent(box, CMD_GET_VERSION, 3), 3u);
    EXPECT_EQ(v[0], 7);
    // A time-out leaves recording on, so a late reply would still be stored.
    EXPECT_EQ(g_communicator.m_inDevice.GetState(), midi::CMIDIInDevice::RECORDING);
}

TEST(Communicator, VerifyOkSucceedsAfterThreeSilentAttempts) {
    sim::LoopbackBox box({.mode = BoxMode::Bootloader});
    sim::CountedReplyTiming counted;
    box.Box().AddFault({.fault = Fault::NoReply, .times = -1});
    box.OpenCommunicator();
    // A verify request is counted as a success even though no attempt got an answer.
    EXPECT_EQ(g_communicator.SendVerifyOK(), 1);
    EXPECT_EQ(counted.Pauses(), 42);
    EXPECT_EQ(Sent(box, CMD_VERIFY_OK, 3), 3u);
}

TEST(Communicator, AnalogReadingFailureLeavesTheOutput) {
    sim::LoopbackBox box;
    sim::CountedReplyTiming counted;
    box.Box().SetAnalog(1, 0x0234);
    box.OpenCommunicator();
    // The fault is added after opening, so it only affects the analog read.
    box.Box().AddFault({.fault = Fault::NoReply, .times = -1});
    std::uint16_t value = 0xFFFF;
    EXPECT_EQ(g_communicator.ReadAnalog(1, value), 0);
    // A failed read leaves the caller's value unchanged.
    EXPECT_EQ(value, 0xFFFF);
}

TEST(Communicator, ReadsAnAnalogInput) {
    sim::LoopbackBox box;
    box.Box().SetAnalog(3, 0xBEEF);
    box.OpenCommunicator();
    std::uint16_t value = 0xFFFF;
    // The full 16-bit value comes back unchanged.
    ASSERT_EQ(g_communicator.ReadAnalog(3, value), 1);
    EXPECT_EQ(value, 0xBEEF);
}

// One command against one fault: its result and how often it was sent.
struct FaultCase {
    // Used as the test's name through the generator below.
    std::string name;
    BoxMode mode;
    FaultRule rule;
    std::uint8_t command;
    // The expected return of the command: 1 for success, 0 for failure.
    int result;
    // The exact number of requests the box must receive, so a retry beyond it also fails the test.
    std::size_t sends;
};

// Prints only the case's name, so gtest output does not dump the struct's bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the communicator call that sends the given command, with fixed arguments. The 256-byte
// buffer is large enough for a memory block and for a flash row. Any other command,
// CMD_GET_VERSION included, reads the version.
int RunCommand(std::uint8_t command) {
    std::array<std::uint8_t, 256> buffer{};
    switch (command) {
    case CMD_READ_MEMORY:
        return g_communicator.ReadMemoryBlock(64, buffer.data());
    case CMD_WRITE_MEMORY:
        return g_communicator.WriteMemoryBlock(64, buffer.data());
    case CMD_READ_FLASH:
        return g_communicator.ReadFlashRow(0x1400, buffer.data());
    case CMD_WRITE_FLASH:
        return g_communicator.WriteFlashRow(0x1400, buffer.data());
    case CMD_ERASE_FLASH:
        return g_communicator.EraseFlash(1, 0x1400);
    case CMD_VERIFY_OK:
        return g_communicator.SendVerifyOK();
    default: {
        std::uint8_t a = 0, b = 0, c = 0, d = 0;
        return g_communicator.GetVersion(a, b, c, d);
    }
    }
}

class CommandFaults : public testing::TestWithParam<FaultCase> {};

// Each case builds its own box in the given mode with a single fault rule, then checks both the
// result and the send count.
TEST_P(CommandFaults, DecideResultAndAttempts) {
    sim::LoopbackBox box({.mode = GetParam().mode});
    box.Box().AddFault(GetParam().rule);
    box.OpenCommunicator();
    EXPECT_EQ(RunCommand(GetParam().command), GetParam().result);
    EXPECT_EQ(Sent(box, GetParam().command, GetParam().sends), GetParam().sends);
}

constexpr BoxMode kFw = BoxMode::Firmware;
constexpr BoxMode kBoot = BoxMode::Bootloader;

// The cases show a split. Bad checksums and missing replies are retried up to three sends: -1
// fails all of them, while 2 or 1 lets the last attempt succeed. Wrong echoes and short replies
// fail on the first send with no retry. Verify succeeds even after three bad checksums, and erase
// accepts a reply that is only an eight-byte echo.
INSTANTIATE_TEST_SUITE_P(
    Link, CommandFaults,
    testing::Values(
        FaultCase{
            "BadChecksumThreeTimes", kFw, {.fault = Fault::BadChecksum, .times = -1}, CMD_READ_MEMORY, 0, 3},
        FaultCase{"BadChecksumTwiceThenGood",
                  kFw,
                  {.fault = Fault::BadChecksum, .times = 2},
                  CMD_READ_MEMORY,
                  1,
                  3},
        FaultCase{"NoReplyOnceThenGood", kFw, {.fault = Fault::NoReply, .times = 1}, CMD_WRITE_MEMORY, 1, 2},
        FaultCase{"WrongCommandEchoNoRetry", kFw, {.fault = Fault::WrongCommandEcho}, CMD_READ_MEMORY, 0, 1},
        FaultCase{"WrongOffsetEchoNoRetry", kFw, {.fault = Fault::WrongParamEcho}, CMD_READ_MEMORY, 0, 1},
        FaultCase{"WrongAddressEchoNoRetry", kBoot, {.fault = Fault::WrongParamEcho}, CMD_READ_FLASH, 0, 1},
        FaultCase{"WrongCountEchoNoRetry", kBoot, {.fault = Fault::WrongCountEcho}, CMD_READ_FLASH, 0, 1},
        FaultCase{"ShortMemoryReplyFails",
                  kFw,
                  {.fault = Fault::ShortReply, .shortLength = 40},
                  CMD_READ_MEMORY,
                  0,
                  1},
        FaultCase{"ShortVersionReplyFails",
                  kFw,
                  {.fault = Fault::ShortReply, .shortLength = 12},
                  CMD_GET_VERSION,
                  0,
                  1},
        FaultCase{"SevenByteReplyFailsTheEcho",
                  kBoot,
                  {.fault = Fault::ShortReply, .shortLength = 7},
                  CMD_GET_VERSION,
                  0,
                  1},
        FaultCase{"WrongEchoToWriteRow", kBoot, {.fault = Fault::WrongCommandEcho}, CMD_WRITE_FLASH, 0, 1},
        FaultCase{"WrongEchoToErase", kBoot, {.fault = Fault::WrongCommandEcho}, CMD_ERASE_FLASH, 0, 1},
        FaultCase{"WrongEchoToVerifyOk", kBoot, {.fault = Fault::WrongCommandEcho}, CMD_VERIFY_OK, 0, 1},
        FaultCase{
            "BadChecksumToVerifyOk", kBoot, {.fault = Fault::BadChecksum, .times = -1}, CMD_VERIFY_OK, 1, 3},
        FaultCase{
            "EchoOnlyCommandAcceptsEightBytes", kBoot, {.fault = Fault::LateReply}, CMD_ERASE_FLASH, 1, 1}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(Communicator, ShortReplyLeavesTheDestinationUntouched) {
    sim::LoopbackBox box;
    // A 40-byte reply is shorter than the 74 bytes a 32-byte read returns.
    box.Box().AddFault({.fault = Fault::ShortReply, .shortLength = 40});
    box.OpenCommunicator();
    std::array<std::uint8_t, 32> block;
    // The 0xEE filler shows that a rejected reply copies nothing into the block.
    block.fill(0xEE);
    EXPECT_EQ(g_communicator.ReadMemoryBlock(0, block.data()), 0);
    EXPECT_EQ(block[0], 0xEE);
    EXPECT_EQ(block[31], 0xEE);
}

TEST(Communicator, FlashRowsRoundTripThroughTheBootloader) {
    sim::LoopbackBox box({.mode = BoxMode::Bootloader});
    box.OpenCommunicator();
    std::array<std::uint8_t, 256> row{};
    // Row bytes run 1, 2, 3 and so on, so a shifted or dropped byte shows up at its position.
    std::iota(row.begin(), row.end(), std::uint8_t{1});
    ASSERT_EQ(g_communicator.EraseFlash(2, 0x1400), 1);
    ASSERT_EQ(g_communicator.WriteFlashRow(0x1480, row.data()), 1);
    std::array<std::uint8_t, 256> read{};
    ASSERT_EQ(g_communicator.ReadFlashRow(0x1480, read.data()), 1);
    for (std::size_t p = 0; p < row.size(); ++p)
        EXPECT_EQ(read[p], p % 4 == 3 ? 0 : row[p]) << p;
    // The box indexes its flash at twice the row address: 0x1480 * 2 = 0x2900. The first written
    // byte, 1, lands there.
    EXPECT_EQ(box.Box().FlashAt(0x2900), 1);
    EXPECT_EQ(box.Box().ErasedPages(), 2);
}

TEST(Communicator, LateReplyIsTakenByTheNextAttempt) {
    sim::LoopbackBox box;
    // The first reply is held back past its attempt, the second request is not answered at all.
    box.Box().AddFault({.fault = Fault::LateReply, .command = CMD_READ_MEMORY, .delay = sim::kHeld});
    box.Box().AddFault({.fault = Fault::NoReply, .command = CMD_READ_MEMORY});
    // One byte of 0x5A at offset 64 identifies the reply that carries the memory.
    box.Box().SetMemory(std::array<std::uint8_t, 1>{0x5A}, 64);
    int released = 0;
    int pauses = 0;
    // The step runs at every pause of 75 ms, up to 1000 ms per attempt.
    sim::ScopedReplyTiming timing(75, 1000, [&] {
        // First pause of the second attempt: the first reply arrives now, 1.1 s after its request.
        if (++pauses == 15) {
            // The second request must reach the box before the held reply is released, so that the
            // reply lands inside the second attempt's wait.
            box.WaitForRequests(CMD_READ_MEMORY, 2);
            box.Simulation().ReleaseHeldReplies();
            box.Drain();
            ++released;
            // Blocks until the released reply has reached the link's input.
            sim::WaitForMessage(std::chrono::seconds(5));
        }
    });
    box.OpenCommunicator();
    std::array<std::uint8_t, 32> block{};
    // The second attempt accepts the first attempt's reply because it answers the same request.
    ASSERT_EQ(g_communicator.ReadMemoryBlock(64, block.data()), 1);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(released, 1);
    // Exactly 15 pauses: 14 for the first attempt and 1 before the released reply is taken.
    EXPECT_EQ(pauses, 15);
    EXPECT_EQ(Sent(box, CMD_READ_MEMORY, 2), 2u);
}

TEST(Communicator, OversizedMessageIsNeverCopiedAndTheAttemptRepeats) {
    sim::LoopbackBox box;
    // Without a times value the rule is used up by the first read, so the second attempt gets a
    // normal reply.
    box.Box().AddFault({.fault = Fault::NoReply, .command = CMD_READ_MEMORY});
    int pauses = 0;
    sim::ScopedReplyTiming timing(75, 1000, [&] {
        if (++pauses == 1) {
            // It starts as a reply does, so it is kept and ends the wait.
            std::vector<std::uint8_t> big(2000, 0x01);
            // The SysEx header and the reply marker make the 2000-byte message look like the start
            // of a reply.
            std::copy(SYSEX_HEADER.begin(), SYSEX_HEADER.end(), big.begin());
            big[SYSEX_MARKER_POS] = SYSEX_REPLY;
            big.back() = 0xF7;
            box.Peer().send(big);
            sim::WaitForMessage(std::chrono::seconds(5));
        }
        // Settling on every pause lets the normal reply of the second attempt arrive.
        box.Settle();
    });
    box.OpenCommunicator();
    std::array<std::uint8_t, 32> block{};
    EXPECT_EQ(g_communicator.ReadMemoryBlock(0, block.data()), 1);
    // Fewer than 14 pauses shows that the first wait ended early instead of running its full time.
    EXPECT_LT(pauses, 14) << "the oversized message ended the first wait";
    // The oversized message is not taken as the reply, so the read succeeds only through a second
    // request.
    EXPECT_EQ(Sent(box, CMD_READ_MEMORY, 2), 2u);
}

TEST(Communicator, RequestBytesOutliveTheLastTimeOut) {
    sim::LoopbackBox box;
    sim::CountedReplyTiming counted;
    // The output thread is held inside the first hand-over, so the next two requests are read
    // only after the command has given up.
    std::mutex lock;
    std::condition_variable cv;
    bool go = false;
    std::vector<std::vector<std::uint8_t>> seen;
    // The handler runs on the output thread. After recording the message it blocks that thread
    // until go is set, so every later request waits behind it.
    box.Peer().setHandler([&](const std::vector<std::uint8_t>& message) {
        std::unique_lock guard(lock);
        seen.push_back(message);
        cv.notify_all();
        cv.wait(guard, [&] { return go; });
    });
    box.OpenCommunicator();
    std::array<std::uint8_t, 32> block{};
    block.fill(0x3C);
    // Every attempt times out while the output thread is held, so the write fails after its three
    // sends.
    EXPECT_EQ(g_communicator.WriteMemoryBlock(96, block.data()), 0);
    {
        std::unique_lock guard(lock);
        go = true;
        cv.notify_all();
        // Releasing the handler lets the two queued requests through. The wait ends once all three
        // have been seen.
        cv.wait_for(guard, std::chrono::seconds(10), [&] { return seen.size() == 3; });
    }
    g_communicator.Close();
    // The expected request is built separately from the same offset and data. Equality shows that
    // the bytes handed to the output stayed intact after WriteMemoryBlock returned.
    const auto expected = MakeWriteMemoryRequest(96, block);
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& message : seen)
        EXPECT_EQ(message, expected);
}

TEST(Communicator, InvalidShortMessageIsReportedOnTheGuiThreadOnce) {
    // Takes the place of real message boxes and records what would have been shown.
    ui::testing::ScriptedMessageBoxes boxes;
    sim::LoopbackBox box;
    box.Box().AddFault({.fault = Fault::InvalidShortMessage});
    box.OpenCommunicator();
    std::uint8_t v[4] = {};
    // The command waiting for its reply is not disturbed.
    EXPECT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_TRUE(boxes.requests().empty()); // posted, not shown from the callback thread
    // Running the event loop delivers the posted report, which shows exactly one box with an OK
    // button.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Invalid short message received!\n");
    EXPECT_EQ(boxes.requests()[0].buttons, ui::Buttons::Ok);
}

} // namespace
