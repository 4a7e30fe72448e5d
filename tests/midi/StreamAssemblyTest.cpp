#include "midi/CMIDIInDevice.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"
#include "tests/midi/RecordingReceiver.h"
#include "tests/midi/ReplyScenarios.h"

#include <gtest/gtest.h>

namespace {

using miditest::RecordingReceiver;
using miditest::ReplyScenario;

// The receiver of an input device on a loopback port, against what a port hands over around a
// reply. The loopback hands over each event as it was sent; the JACK tests add RtMidi's gluing.
class StreamAssembly : public ::testing::TestWithParam<ReplyScenario> {
protected:
    void SetUp() override {
        in.SetReceiver(receiver);
        in.Open(0);
    }

    std::shared_ptr<platform::midi::LoopbackBackend> loopback =
        std::make_shared<platform::midi::LoopbackBackend>();
    platform::midi::ScopedMidiBackend use{loopback};
    std::shared_ptr<platform::midi::LoopbackPeer> box = loopback->addPortPair("ZERB-20");
    RecordingReceiver receiver;
    midi::CMIDIInDevice in;
};

TEST_P(StreamAssembly, ReceiverGetsTheReplyWholeAndTheRealTimeBytesAsShortMessages) {
    const ReplyScenario& scenario = GetParam();
    for (const auto& event : scenario.beforeStart)
        box->send(event);
    for (std::size_t i = 0; i < scenario.buffers; ++i)
        in.AddSysExBuffer();
    in.StartRecording();
    for (const auto& event : scenario.events)
        box->send(event);
    box->send(miditest::endMarker());
    ASSERT_TRUE(receiver.waitForShort(miditest::kEndMarker)) << "the end marker never came";
    in.StopRecording();
    auto calls = receiver.calls();
    ASSERT_EQ(calls.back().shortMsg, miditest::kEndMarker);
    calls.pop_back();
    EXPECT_TRUE(miditest::sawTheReplyAlone(calls, scenario));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, StreamAssembly, ::testing::ValuesIn(miditest::replyScenarios()),
                         miditest::scenarioName);

// The stream is followed while input is not started. Over JACK these cannot be staged: RtMidi
// keeps a SysEx under way to itself until its end, so the device sees it only as a whole.
INSTANTIATE_TEST_SUITE_P(BeforeStart, StreamAssembly,
                         ::testing::Values(ReplyScenario{"SysExBegunBeforeInputStartsIsSkippedToItsEnd",
                                                         {{0xF0, 0x43, 0x10}},
                                                         {{0x4C, 0x00, 0xF7}, miditest::boxReply()},
                                                         1,
                                                         {},
                                                         0},
                                           ReplyScenario{"UnfinishedSysExStartBeforeInputStartsCostsNoBuffer",
                                                         {{0xF0, 0x43, 0x10, 0x4C, 0x00}},
                                                         {miditest::boxReply()},
                                                         1,
                                                         {},
                                                         0}),
                         miditest::scenarioName);

} // namespace
