/*
 * Exercises the input and output device classes over the loopback fixture: listing and caps by id,
 * opening by id while ports come and go, error texts, sending, receiving, and header bookkeeping.
 * The fixture provides box, its first port pair, and loopback, which adds pairs and counts
 * prepared buffers. Most tests end by checking that no prepared buffer outlives the operation
 * under test.
 */
#include "midi/CLongMsg.h"
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "midi/MIDIExceptions.h"
#include "tests/midi/LoopbackFixture.h"

#include <cstring>

namespace {

using miditest::RecordingReceiver;
using miditest::sysEx;
using platform::midi::DeviceCaps;

class DeviceBasics : public miditest::LoopbackFixture {};

TEST_F(DeviceBasics, ListsDevicesByIdAndNamesThem) {
    loopback->addPortPair("Second");
    // The fixture's own pair plus "Second" give two inputs and two outputs.
    EXPECT_EQ(midi::CMIDIInDevice::GetNumDevs(), 2u);
    EXPECT_EQ(midi::CMIDIOutDevice::GetNumDevs(), 2u);
    DeviceCaps caps;
    midi::CMIDIInDevice::GetDevCaps(1, caps);
    EXPECT_EQ(caps.name, "Second");
    midi::CMIDIOutDevice::GetDevCaps(0, caps);
    EXPECT_EQ(caps.name, "ZERB-20");
}

TEST_F(DeviceBasics, IdPickedFromAListingOpensThatPortWhileOthersComeAndGo) {
    auto second = loopback->addPortPair("Second");
    ASSERT_EQ(midi::CMIDIInDevice::GetNumDevs(), 2u);
    ASSERT_EQ(midi::CMIDIOutDevice::GetNumDevs(), 2u);
    // Ids keep the meaning of the listing last taken: in.Open(1) still reaches "Second", and
    // out.Open(0) refers to the vanished port.
    box->vanish(); // "Second" would now be id 0 in a new listing
    midi::CMIDIInDevice in;
    in.Open(1);
    EXPECT_TRUE(second->inputOpen());
    midi::CMIDIOutDevice out;
    EXPECT_THROW(out.Open(0), midi::CMIDIOutException) << "the vanished port must not open another";
    // This new listing drops the vanished port, so id 0 now opens "Second".
    EXPECT_EQ(midi::CMIDIOutDevice::GetNumDevs(), 1u);
    out.Open(0);
    EXPECT_EQ(out.GetState(), midi::CMIDIOutDevice::OPENED);
}

TEST_F(DeviceBasics, AddSysExBufferOnAClosedDeviceThrowsAndLeavesNoHeader) {
    midi::CMIDIInDevice in;
    try {
        // Throws before any buffer is prepared, so preparedBuffers stays 0.
        in.AddSysExBuffer();
        FAIL() << "no exception";
    } catch (const midi::CMIDIInException& e) {
        EXPECT_STREQ(e.what(), "The MIDI device is not open.");
    }
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(DeviceBasics, DeviceIdOutOfRangeThrowsWithTheServiceText) {
    DeviceCaps caps;
    try {
        midi::CMIDIInDevice::GetDevCaps(5, caps);
        FAIL() << "no exception";
    } catch (const midi::CMIDIInException& e) {
        EXPECT_STREQ(e.what(), "The MIDI device id is out of range. The device list may have changed.");
    }
    EXPECT_THROW(midi::CMIDIOutDevice::GetDevCaps(5, caps), midi::CMIDIOutException);
}

TEST_F(DeviceBasics, SentMessageArrivesWholeAndItsHeaderIsReleased) {
    midi::CMIDIOutDevice out;
    out.Open(0);
    const auto request = sysEx(10);
    out.SendMsg(request.data(), static_cast<std::uint32_t>(request.size()));
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), request);
    out.Close();
    EXPECT_EQ(out.GetState(), midi::CMIDIOutDevice::CLOSED);
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

TEST_F(DeviceBasics, LongMsgSendsItsOwnCopyOfTheBytes) {
    midi::CMIDIOutDevice out;
    out.Open(0);
    auto bytes = sysEx(12);
    midi::CLongMsg msg;
    // SetMsg copies the bytes, so zeroing the source afterwards does not change what is sent.
    msg.SetMsg(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    std::memset(bytes.data(), 0, bytes.size());
    midi::CLongMsg copy(msg);
    copy.SendMsg(out);
    EXPECT_EQ(box->receive(std::chrono::seconds(5)), sysEx(12));
    EXPECT_EQ(copy.GetLength(), 12u);
    // The copy has storage of its own rather than the original's pointer.
    EXPECT_NE(copy.GetMsg(), msg.GetMsg());
    out.Close(); // the copy's bytes must outlive the message
}

TEST_F(DeviceBasics, ReceivedSysExAndShortMessagesReachTheReceiver) {
    RecordingReceiver receiver;
    midi::CMIDIInDevice in;
    in.SetReceiver(receiver);
    in.Open(0);
    // One buffer is queued before recording starts; the SysEx lands in it.
    in.AddSysExBuffer();
    in.StartRecording();
    EXPECT_EQ(in.GetState(), midi::CMIDIInDevice::RECORDING);
    box->send(sysEx(20));
    box->send({0x90, 0x40, 0x7F});
    ASSERT_TRUE(receiver.waitFor(2));
    const auto calls = receiver.calls();
    EXPECT_EQ(calls[0].kind, RecordingReceiver::Call::Long);
    EXPECT_EQ(calls[0].bytes, sysEx(20));
    EXPECT_EQ(calls[1].kind, RecordingReceiver::Call::Short);
    // Short messages arrive packed with the status byte lowest: 0x90, 0x40, 0x7F becomes 0x7F4090.
    EXPECT_EQ(calls[1].shortMsg, 0x7F4090u);
    // Both callbacks must have run on a thread other than the test's.
    EXPECT_NE(calls[0].thread, std::this_thread::get_id()) << "a callback ran on the caller's thread";
    EXPECT_NE(calls[1].thread, std::this_thread::get_id()) << "a callback ran on the caller's thread";
    in.StopRecording();
    EXPECT_EQ(in.GetState(), midi::CMIDIInDevice::OPENED);
    in.Close();
    EXPECT_EQ(loopback->preparedBuffers(), 0);
}

} // namespace
