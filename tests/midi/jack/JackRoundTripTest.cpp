/*
 * Runs our MIDI devices against real JACK ports of an echo peer child process. SetUp starts the
 * peer, finds its two ports, and opens our input on the peer's output and our output on the peer's
 * input. It then sends note-offs until one comes back. After that the input is reopened with the
 * test receiver, so those probes never show in a test's calls. Tests either send through roundTrip
 * or make the peer quit.
 */
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIInHeader.h"
#include "midi/CMIDIOutDevice.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiBackend.h"
#include "platform/midi/RtMidiCatalog.h"
#include "tests/midi/LoopbackFixture.h"
#include "tests/midi/RecordingReceiver.h"
#include "tests/midi/jack/EchoPeerProcess.h"
#include "tests/midi/jack/JackDeviceLookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace {

using miditest::DeviceSide;
using miditest::FindDevice;
using miditest::FindDeviceNow;
using miditest::RecordingReceiver;
using miditest::sysEx;

// Our devices on JACK ports against RtMidi virtual ports of a second process that echoes.
class JackRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::midi::RtMidiCatalog::jackServerRunning())
            GTEST_SKIP() << "No JACK server is reachable (scripts/test starts one and exports "
                            "JACK_DEFAULT_SERVER); the real-port round trip is skipped.";
        peer.emplace(ZERB_JACK_ECHO_PEER);
        ASSERT_TRUE(peer->waitReady()) << "the echo peer did not start";
        const std::string client = peer->clientName();
        // Our input reads the peer's output and our output writes the peer's input; the listed
        // names end in " [JACK]".
        const auto inId = FindDevice(DeviceSide::Input, client + "-src:out [JACK]");
        const auto outId = FindDevice(DeviceSide::Output, client + "-dst:in [JACK]");
        ASSERT_TRUE(inId && outId) << "the echo peer's ports are not listed";
        // Probes land in the warm-up receiver; the close and reopen below swaps in the test
        // receiver, which therefore starts empty.
        in.SetReceiver(warmUp);
        in.Open(*inId);
        out.Open(*outId);
        ASSERT_TRUE(waitUntilConnected()) << "the JACK connections never carried a message";
        in.Close();
        in.SetReceiver(receiver);
        in.Open(*inId);
    }

    // A JACK connection takes effect some cycles after it is made; until then messages are lost.
    // On a loaded machine under a sanitizer that has taken more than five seconds.
    bool waitUntilConnected() {
        static const std::vector<std::uint8_t> noteOff{0x80, 0x00, 0x00};
        in.StartRecording();
        // Each pass probes once and waits 50 ms, so 20 seconds allow about 400 probes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            out.SendMsg(noteOff.data(), 3);
            if (warmUp.waitFor(1, std::chrono::milliseconds(50)))
                break;
        }
        in.StopRecording();
        return !warmUp.calls().empty();
    }

    // Sends one message and returns what came back. JACK drops MIDI in a cycle that a client
    // misses (a loaded machine, a sanitizer build), so like the box protocol it tries three times.
    std::vector<RecordingReceiver::Call> roundTrip(const std::vector<std::uint8_t>& message,
                                                   std::size_t buffers, std::size_t expectedCalls) {
        // Each attempt clears the log and queues fresh SysEx buffers before starting, so a failed
        // attempt's partial calls never mix into the next one.
        for (int attempt = 0; attempt < 3; ++attempt) {
            receiver.clear();
            for (std::size_t i = 0; i < buffers; ++i)
                in.AddSysExBuffer();
            in.StartRecording();
            out.SendMsg(message.data(), static_cast<std::uint32_t>(message.size()));
            const bool echoed = receiver.waitFor(expectedCalls, std::chrono::seconds(3));
            in.StopRecording();
            if (echoed)
                break;
        }
        // After three failed attempts the last attempt's calls come back as they are, and the
        // caller's size check reports the failure.
        return receiver.calls();
    }

    // Declared before the devices, so the backend is in place before they are built and is
    // destroyed only after them.
    platform::midi::ScopedMidiBackend use{std::make_shared<platform::midi::RtMidiBackend>()};
    // Optional so the peer starts only after the server check, and a test can end it early with
    // reset.
    std::optional<miditest::EchoPeerProcess> peer;
    RecordingReceiver warmUp;
    RecordingReceiver receiver;
    midi::CMIDIInDevice in;
    midi::CMIDIOutDevice out;
};

class JackSysExRoundTrip : public JackRoundTrip, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(JackSysExRoundTrip, ComesBackWhole) {
    const std::size_t length = GetParam();
    const auto message = sysEx(length);
    // Rounds up: a length that is an exact multiple of the buffer size needs length / size pieces,
    // and one byte more needs another piece.
    const std::size_t pieces = (length + midi::kSysExInBufferSize - 1) / midi::kSysExInBufferSize;
    const auto calls = roundTrip(message, pieces, pieces);
    ASSERT_EQ(calls.size(), pieces);
    std::vector<std::uint8_t> joined;
    for (const auto& call : calls) {
        EXPECT_EQ(call.kind, RecordingReceiver::Call::Long);
        joined.insert(joined.end(), call.bytes.begin(), call.bytes.end());
    }
    EXPECT_EQ(joined, message);
}

INSTANTIATE_TEST_SUITE_P(Lengths, JackSysExRoundTrip, ::testing::Values(8u, 528u, 10000u),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "Bytes";
                         });

TEST_F(JackRoundTrip, ShortMessageComesBackAsShortData) {
    const std::vector<std::uint8_t> noteOn{0x90, 0x40, 0x7F};
    const auto calls = roundTrip(noteOn, 0, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, RecordingReceiver::Call::Short);
    // The packed value holds the status in the low byte and the two data bytes above it, so 90 40
    // 7F packs to 0x7F4090.
    EXPECT_EQ(calls[0].shortMsg, 0x7F4090u);
}

// No hot-plug notice comes from RtMidi: the open port finds out from the port list.
TEST_F(JackRoundTrip, SendingToAPeerThatQuitFailsWithTheVanishedText) {
    // Destroys the peer's handle while our devices stay open; from then on only the port list can
    // tell the output that its port is gone.
    peer.reset();
    const std::vector<std::uint8_t> noteOff{0x80, 0x00, 0x00};
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Sends every 50 ms until a send throws or five seconds pass; a throw skips the sleep, and the
    // filled text ends the loop.
    while (text.empty() && std::chrono::steady_clock::now() < end) {
        try {
            out.SendMsg(noteOff.data(), 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } catch (const midi::CMIDIOutException& e) {
            text = e.what();
        }
    }
    EXPECT_EQ(text, "The MIDI port is no longer available. The device may have been unplugged.");
}

TEST_F(JackRoundTrip, PeerThatQuitsVanishesFromTheList) {
    // Copied before reset, which destroys the object that holds the name.
    const std::string client = peer->clientName();
    // Both devices close first, and the lists are then read once with no retry, so the ports must
    // be gone by the time reset returns.
    in.Close();
    out.Close();
    peer.reset();
    EXPECT_FALSE(FindDeviceNow(DeviceSide::Input, client + "-src:out [JACK]"));
    EXPECT_FALSE(FindDeviceNow(DeviceSide::Output, client + "-dst:in [JACK]"));
}

} // namespace
