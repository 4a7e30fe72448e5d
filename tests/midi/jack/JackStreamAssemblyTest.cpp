#include "midi/CMIDIInDevice.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiBackend.h"
#include "platform/midi/RtMidiCatalog.h"
#include "tests/midi/RecordingReceiver.h"
#include "tests/midi/ReplyScenarios.h"
#include "tests/midi/jack/JackDeviceLookup.h"
#include "tests/midi/jack/JackXrunCounter.h"
#include "tests/support/PipedChild.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using miditest::Event;
using miditest::RecordingReceiver;
using miditest::ReplyScenario;

std::string hexLine(const Event& event) {
    std::string line;
    char digits[4];
    for (const std::uint8_t byte : event) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        line += digits;
    }
    return line;
}

// Our input device on the JACK port of a second process that writes the scenario's events, so that
// RtMidi's JACK input hands them over as it does in use: a SysEx under way glued together with
// every event up to one that ends in F7, the real-time and short ones among them too.
class JackStreamAssembly : public ::testing::TestWithParam<ReplyScenario> {
protected:
    void SetUp() override {
        if (!platform::midi::RtMidiCatalog::jackServerRunning())
            GTEST_SKIP() << "No JACK server is reachable (scripts/test starts one and exports "
                            "JACK_DEFAULT_SERVER); the real-port tests are skipped.";
        ASSERT_TRUE(xruns.watching());
        peer.emplace(ZERB_JACK_EVENT_PEER, std::vector<std::string>{client});
        ASSERT_TRUE(peer->WaitReady()) << "the event peer did not start";
        const auto id = miditest::FindDevice(miditest::DeviceSide::Input, client + "-src:out [JACK]");
        ASSERT_TRUE(id) << "the event peer's port is not listed";
        in.SetReceiver(receiver);
        in.Open(*id);
        ASSERT_TRUE(waitUntilConnected()) << "the JACK connection never carried a message";
    }

    // A JACK connection takes effect some cycles after it is made; until then messages are lost.
    bool waitUntilConnected() {
        in.StartRecording();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool connected = false;
        while (!connected && std::chrono::steady_clock::now() < until) {
            send(miditest::endMarker());
            connected = receiver.waitForShort(miditest::kEndMarker, std::chrono::milliseconds(50));
        }
        in.StopRecording();
        return connected;
    }

    void send(const Event& event) { ASSERT_TRUE(peer->SendLine(hexLine(event))); }

    struct Run {
        std::vector<RecordingReceiver::Call> calls;
        bool ended = false;       // the end marker came
        bool missedCycle = false; // the server missed a cycle meanwhile, and may have dropped events
    };

    Run run(const ReplyScenario& scenario) {
        const int xrunsBefore = xruns.count();
        receiver.clear();
        for (std::size_t i = 0; i < scenario.buffers; ++i)
            in.AddSysExBuffer();
        in.StartRecording();
        for (const Event& event : scenario.events)
            send(event);
        send(miditest::endMarker());
        Run result;
        result.ended = receiver.waitForShort(miditest::kEndMarker, std::chrono::seconds(10));
        in.StopRecording();
        result.missedCycle = xruns.count() != xrunsBefore;
        result.calls = receiver.calls();
        if (!result.calls.empty() && result.calls.back().kind == RecordingReceiver::Call::Short &&
            result.calls.back().shortMsg == miditest::kEndMarker)
            result.calls.pop_back();
        return result;
    }

    const std::string client = "zerb-events-" + std::to_string(::getpid());
    platform::midi::ScopedMidiBackend use{std::make_shared<platform::midi::RtMidiBackend>()};
    miditest::JackXrunCounter xruns;
    std::optional<testsupport::PipedChild> peer;
    RecordingReceiver receiver;
    midi::CMIDIInDevice in;
};

// The server drops the events of a cycle that a client misses. A run that fails while the server
// missed a cycle is made again; one that fails with every cycle kept fails the test at once.
TEST_P(JackStreamAssembly, ReceiverGetsTheReplyWholeAndOnce) {
    constexpr int kTries = 5;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        SCOPED_TRACE(attempt);
        const Run result = run(GetParam());
        const ::testing::AssertionResult judged =
            result.ended ? miditest::sawTheReplyAlone(result.calls, GetParam())
                         : ::testing::AssertionFailure() << "the end marker never came";
        if (judged)
            return;
        ASSERT_TRUE(result.missedCycle) << judged.message();
        if (attempt == kTries)
            FAIL() << judged.message() << " (the server missed cycles in each of " << kTries << " tries)";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, JackStreamAssembly, ::testing::ValuesIn(miditest::replyScenarios()),
                         miditest::scenarioName);

} // namespace
