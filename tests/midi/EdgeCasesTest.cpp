/*
 * Covers the edge cases of both device classes over the loopback fixture. Input cases include
 * several queued buffers, messages longer than a buffer, messages near stop and close, and the
 * error callbacks. Both sides also meet failures injected into backend operations, vanished ports,
 * a leftover Done signal and destructors. InputEdgeCases opens port 0 with a recording receiver;
 * OutputEdgeCases opens port 0 for sending. Most tests end on the loopback's counts: no prepared
 * buffer left over, and none withdrawn while the service still held it.
 */
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIInHeader.h"
#include "midi/CMIDIOutDevice.h"
#include "midi/MIDIExceptions.h"
#include "tests/midi/LoopbackFixture.h"

#include <numeric>

namespace {

using midi::CMIDIInDevice;
using midi::CMIDIOutDevice;
using miditest::RecordingReceiver;
using miditest::sysEx;
using platform::midi::MidiOperation;
using platform::midi::MidiResult;
using Call = RecordingReceiver::Call;

// receiver is declared before in, so it is destroyed after the device and outlives its callbacks.
class InputEdgeCases : public miditest::LoopbackFixture {
protected:
    // No buffer is queued here; each test adds as many as it needs.
    void SetUp() override {
        in.SetReceiver(receiver);
        in.Open(0);
    }
    RecordingReceiver receiver;
    CMIDIInDevice in;
};

class OutputEdgeCases : public miditest::LoopbackFixture {
protected:
    void SetUp() override { out.Open(0); }
    void send(const std::vector<std::uint8_t>& bytes) {
        out.SendMsg(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    CMIDIOutDevice out;
};

TEST_F(InputEdgeCases, TwoQueuedBuffersDeliverTwoMessagesInOrder) {
    in.AddSysExBuffer();
    in.AddSysExBuffer();
    in.StartRecording();
    box->send(sysEx(8, 1));
    box->send(sysEx(30, 2));
    ASSERT_TRUE(receiver.waitFor(2));
    const auto calls = receiver.calls();
    EXPECT_EQ(calls[0].bytes, sysEx(8, 1));
    EXPECT_EQ(calls[1].bytes, sysEx(30, 2));
    in.StopRecording();
    // withdrawnBuffers counts headers released while the service still held them; it must stay 0.
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "a header was released while the service held it";
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(InputEdgeCases, MessageLongerThanOneBufferComesInPiecesOnePerBuffer) {
    in.AddSysExBuffer();
    in.AddSysExBuffer();
    in.StartRecording();
    const auto message = sysEx(10000);
    box->send(message);
    ASSERT_TRUE(receiver.waitFor(2));
    const auto calls = receiver.calls();
    ASSERT_EQ(calls.size(), 2u);
    // The first piece fills a whole buffer; joined, the two pieces give back the message exactly.
    EXPECT_EQ(calls[0].bytes.size(), midi::kSysExInBufferSize);
    std::vector<std::uint8_t> joined = calls[0].bytes;
    joined.insert(joined.end(), calls[1].bytes.begin(), calls[1].bytes.end());
    EXPECT_EQ(joined, message);
}

// With one buffer only the first 8192 bytes arrive. Neither the rest nor the following 8-byte
// message finds a buffer, so exactly one call is made.
TEST_F(InputEdgeCases, RestOfALongMessageIsDroppedWithoutAFurtherBuffer) {
    in.AddSysExBuffer();
    in.StartRecording();
    box->send(sysEx(10000));
    box->send(sysEx(8));
    ASSERT_TRUE(receiver.waitFor(1));
    drain();
    const auto calls = receiver.calls();
    ASSERT_EQ(calls.size(), 1u);
    const auto message = sysEx(10000);
    EXPECT_EQ(calls[0].bytes, std::vector<std::uint8_t>(message.begin(), message.begin() + 8192));
}

TEST_F(InputEdgeCases, ReceivedHeadersAreReleasedOnlyOnceReturned) {
    for (int i = 0; i < 20; ++i)
        in.AddSysExBuffer();
    in.StartRecording();
    for (int i = 0; i < 20; ++i)
        box->send(sysEx(16, static_cast<std::uint8_t>(i)));
    ASSERT_TRUE(receiver.waitFor(20));
    // The worker must release the returned headers, leaving at most one still prepared.
    EXPECT_TRUE(eventually([&] { return loopback->preparedBuffers() <= 1; }))
        << "the worker released no header";
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "a header was released while the service held it";
}

TEST_F(InputEdgeCases, ShortMessageAfterStopSetOpenedStillArrivesButALongOneDoesNot) {
    in.AddSysExBuffer();
    in.StartRecording();
    // Input is reset inside StopRecording after the state became OPENED: send right then.
    loopback->setHook(MidiOperation::ResetInput, [&] {
        // The hook runs inside StopRecording's input reset, after the state has already become
        // OPENED.
        EXPECT_EQ(in.GetState(), CMIDIInDevice::OPENED);
        box->send(sysEx(8));
        box->send({0xB0, 0x07, 0x64});
        // A lone status byte is an incomplete short message and goes to the error call.
        box->send({0x85});
        EXPECT_TRUE(receiver.waitFor(2));
    });
    in.StopRecording();
    const auto calls = receiver.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Call::Short);
    // Only the two short messages arrive; the SysEx sent at the same moment is not delivered.
    EXPECT_EQ(calls[0].shortMsg, 0x6407B0u);
    EXPECT_EQ(calls[1].kind, Call::ShortError);
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(InputEdgeCases, WithoutAReceiverNothingIsDeliveredAndBuffersWaitForStop) {
    CMIDIInDevice silent;
    loopback->addPortPair("Other");
    auto other = loopback->addPortPair("Third");
    // Opens id 2, "Third", so it shares no port with the fixture's device.
    silent.Open(2);
    silent.AddSysExBuffer();
    silent.StartRecording();
    other->send(sysEx(8));
    other->send({0x90, 0x40, 0x00});
    settle();
    // Without a receiver the filled buffer is not released; it stays prepared until StopRecording
    // hands it back.
    EXPECT_EQ(loopback->preparedBuffers(), 1);
    silent.StopRecording();
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(InputEdgeCases, ReceiverIsNeverCalledAfterCloseReturned) {
    in.AddSysExBuffer();
    in.StartRecording();
    // Closes before anything is sent. The receiver must then see nothing, and the box's input must
    // be closed.
    in.Close();
    box->send({0x90, 0x40, 0x7F});
    box->send(sysEx(8));
    settle();
    EXPECT_TRUE(receiver.calls().empty());
    EXPECT_FALSE(box->inputOpen());
}

// Data bytes after a cut SysEx whose end never came are taken for its rest and dropped, so the
// invalid short message comes first here.
TEST_F(InputEdgeCases, InvalidAndGluedMessagesReachTheErrorCalls) {
    in.AddSysExBuffer();
    in.AddSysExBuffer();
    in.StartRecording();
    box->send({0x40, 0x7F});
    // The second 0xF0 cuts the first SysEx: 0xF0 0x01 0x02 goes to LongError, and 0xF0 0x03 0xF7
    // arrives whole in the second buffer.
    box->send({0xF0, 0x01, 0x02, 0xF0, 0x03, 0xF7});
    ASSERT_TRUE(receiver.waitFor(3));
    const auto calls = receiver.calls();
    EXPECT_EQ(calls[0].kind, Call::ShortError);
    // Data bytes without a status go to ShortError, packed the same way with 0x40 lowest.
    EXPECT_EQ(calls[0].shortMsg, 0x7F40u);
    EXPECT_EQ(calls[1].kind, Call::LongError);
    EXPECT_EQ(calls[1].bytes, (std::vector<std::uint8_t>{0xF0, 0x01, 0x02}));
    EXPECT_EQ(calls[2].kind, Call::Long);
    EXPECT_EQ(calls[2].bytes, (std::vector<std::uint8_t>{0xF0, 0x03, 0xF7}));
}

TEST_F(InputEdgeCases, OpenOnAnOpenDeviceOpensTheNewId) {
    auto second = loopback->addPortPair("Second");
    in.AddSysExBuffer();
    in.StartRecording();
    // Open on a recording device closes the old port, releases its queued buffer and leaves the
    // device OPENED on the new id, not recording.
    in.Open(1);
    EXPECT_FALSE(box->inputOpen());
    EXPECT_TRUE(second->inputOpen());
    EXPECT_EQ(in.GetState(), CMIDIInDevice::OPENED);
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(InputEdgeCases, VanishedPortFailsWithAClearText) {
    box->vanish();
    try {
        in.AddSysExBuffer();
        FAIL() << "no exception";
    } catch (const midi::CMIDIInException& e) {
        EXPECT_STREQ(e.what(), "The MIDI port is no longer available. The device may have been unplugged.");
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0);
    // The listing no longer includes the vanished port.
    EXPECT_EQ(CMIDIInDevice::GetNumDevs(), 0u);
}

TEST_F(InputEdgeCases, CloseAfterAFailedStartHandsTheQueuedBufferBackAndCloses) {
    in.AddSysExBuffer();
    // StartInput fails with a driver error; the device stays OPENED with its buffer still queued.
    loopback->setFailure(MidiOperation::StartInput, MidiResult::DriverError);
    EXPECT_THROW(in.StartRecording(), midi::CMIDIInException);
    loopback->clearFailures();
    ASSERT_EQ(in.GetState(), CMIDIInDevice::OPENED);
    // Close must still return the queued buffer and close the port without throwing.
    EXPECT_NO_THROW(in.Close());
    EXPECT_EQ(in.GetState(), CMIDIInDevice::CLOSED);
    EXPECT_FALSE(box->inputOpen());
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(InputEdgeCases, DestructorSwallowsACloseFailureAndLeavesNoHeader) {
    {
        CMIDIInDevice doomed;
        auto other = loopback->addPortPair("Other");
        doomed.Open(1);
        doomed.AddSysExBuffer();
        // The failure is set last, so it hits the close the destructor does at the end of the
        // block. That close must not throw, and the header must still be released.
        loopback->setFailure(MidiOperation::CloseInput, MidiResult::DriverError);
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0);
    loopback->clearFailures();
}

TEST_F(OutputEdgeCases, LeftoverWakeUpNeverReleasesAHeaderTheServiceHolds) {
    // A Done that comes during Close, after the worker ended, leaves the event signalled.
    const auto first = sysEx(8, 1);
    const auto second = sysEx(8, 2);
    // Holding Done notifications lets Close run while the first message is not yet reported
    // finished.
    loopback->holdDoneNotifications(true);
    send(first);
    out.Close();
    // The next worker wakes at once on that signal while this message is still held.
    out.Open(0);
    send(second);
    settle();
    EXPECT_EQ(loopback->withdrawnBuffers(), 0) << "the worker released a header the service still held";
    // Only the second message's header is still prepared, and none was withdrawn.
    EXPECT_EQ(loopback->preparedBuffers(), 1);
    // Once notifications flow again, both headers go and both messages arrive in order.
    loopback->holdDoneNotifications(false);
    EXPECT_TRUE(eventually([&] { return loopback->preparedBuffers() == 0; }));
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), first);
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), second);
}

TEST_F(OutputEdgeCases, CloseFinishesAMessageStillOnItsWay) {
    loopback->holdDoneNotifications(true);
    const auto restart = sysEx(9);
    send(restart);
    out.Close();
    // Close waits for the message on its way: it arrives, and its header is released normally
    // rather than withdrawn.
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), restart);
    EXPECT_EQ(loopback->preparedBuffers(), 0);
    EXPECT_EQ(loopback->withdrawnBuffers(), 0);
}

// Fifty messages of lengths 20 to 69 with distinct fills, so any reordering or mix-up shows in the
// comparison.
TEST_F(OutputEdgeCases, ManyMessagesArriveInOrderAndEveryHeaderIsReleased) {
    std::vector<std::vector<std::uint8_t>> messages;
    for (int i = 0; i < 50; ++i)
        messages.push_back(sysEx(20 + i, static_cast<std::uint8_t>(i)));
    for (const auto& message : messages)
        send(message);
    for (const auto& message : messages)
        EXPECT_EQ(box->receive(std::chrono::seconds(5)), message);
    EXPECT_TRUE(eventually([&] { return loopback->preparedBuffers() == 0; }));
    EXPECT_EQ(loopback->withdrawnBuffers(), 0);
}

TEST_F(OutputEdgeCases, VanishedPortFailsWithAClearText) {
    box->vanish();
    try {
        send(sysEx(8));
        FAIL() << "no exception";
    } catch (const midi::CMIDIOutException& e) {
        EXPECT_STREQ(e.what(), "The MIDI port is no longer available. The device may have been unplugged.");
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(OutputEdgeCases, DestructorClosesAnOpenDevice) {
    const auto bytes = sysEx(8); // outlives the device, as the sending contract asks
    {
        CMIDIOutDevice other;
        loopback->addPortPair("Other");
        other.Open(1);
        other.SendMsg(bytes.data(), 8);
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0);
    // The destructor closes the port exactly once.
    EXPECT_EQ(loopback->callCount(MidiOperation::CloseOutput), 1);
}

TEST(Exceptions, CopiesKeepTheWholeTextAndFixedTextsAreExact) {
    const midi::CMIDIOutException original(MidiResult::BadDeviceId);
    const midi::CMIDIOutException copy = original;
    EXPECT_STREQ(copy.what(), original.what());
    // The copy holds its own text buffer: same text, different pointer.
    EXPECT_NE(copy.what(), original.what());
    EXPECT_STREQ(midi::CMIDIInEventFailure().what(),
                 "Unable to create a signalling event for CMIDIInDevice object.");
    EXPECT_STREQ(midi::CMIDIOutEventFailure().what(),
                 "Unable to create a signalling event for CMIDIOutDevice object.");
    EXPECT_STREQ(midi::CMIDIInMemFailure().what(), "Memory allocation within a CMIDIInDevice object failed.");
    EXPECT_STREQ(midi::CMIDIOutMemFailure().what(),
                 "Memory allocation within a CMIDIOutDevice object failed.");
    // The memory failures are std::bad_alloc, so a handler for bad_alloc gets the same text.
    const std::bad_alloc& asBadAlloc = midi::CMIDIInMemFailure();
    EXPECT_STREQ(asBadAlloc.what(), "Memory allocation within a CMIDIInDevice object failed.");
}

} // namespace
