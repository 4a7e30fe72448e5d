// Round trips of one 528-byte SysEx (a settings block's size class) through our devices, next to
// the same trip through the bare backend, over loopback and over JACK. Time per iteration is
// per message; the difference between a device row and its bare row is what the layer adds.
// JACK rows need a JACK server (scripts/test starts one; or run jackd with the dummy driver).
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiBackend.h"
#include "platform/midi/RtMidiCatalog.h"
#include "tests/midi/jack/EchoPeerProcess.h"

#include <RtMidi.h>
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using platform::midi::MidiBuffer;
using platform::midi::MidiResult;
using platform::midi::MidiService;

// Every benchmark SysEx has this length. The receiver counts only long messages of exactly this
// size as arrivals.
constexpr std::uint32_t kLength = 528;

// Builds one SysEx frame: 0xF0 first, 0xF7 last and 526 filler bytes of 0x11 between them, all
// below 0x80 as SysEx data bytes must be.
std::vector<std::uint8_t> makeMessage() {
    std::vector<std::uint8_t> bytes(kLength, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}
const std::vector<std::uint8_t> kMessage = makeMessage();

// A counter with a wait. Backend callbacks call add from their own threads, and the bench thread
// blocks in waitFor until the count reaches a target.
class Arrivals {
public:
    void add() {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_arrived.notify_all();
    }
    std::uint64_t count() {
        std::lock_guard lock(m_mutex);
        return m_count;
    }
    // Returns false if the limit passes first. The benchmarks treat the default five seconds as a
    // lost echo.
    bool waitFor(std::uint64_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, limit, [&] { return m_count >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::uint64_t m_count = 0;
};

// Keeps long and short arrivals apart, so warm-up echoes never satisfy a timed wait.
class CountingReceiver : public midi::CMIDIReceiver {
public:
    void ReceiveMsg(const unsigned char*, std::uint32_t length, std::uint32_t) override {
        if (length == kLength)
            arrivals.add();
    }
    // Any short message counts, which includes the echoed warm-up note-offs.
    void ReceiveMsg(std::uint32_t, std::uint32_t) override { shortArrivals.add(); }
    void OnError(const unsigned char*, std::uint32_t, std::uint32_t) override {}
    void OnError(std::uint32_t, std::uint32_t) override {}
    Arrivals arrivals;
    Arrivals shortArrivals;
};

const std::vector<std::uint8_t> kNoteOff{0x80, 0x00, 0x00};

// Each iteration is one message, so 1,000 iterations report 1,000 items and 528,000 bytes.
void report(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kLength);
}

// As the device communicator uses the devices: per request one buffer, start, send, wait, stop.
void runDevices(benchmark::State& state, std::uint32_t inId, std::uint32_t outId) {
    CountingReceiver receiver;
    midi::CMIDIInDevice in;
    midi::CMIDIOutDevice out;
    in.SetReceiver(receiver);
    in.Open(inId);
    out.Open(outId);
    // A JACK connection carries messages only some cycles after it is made.
    in.StartRecording();
    bool connected = false;
    // Up to 100 tries of 50 ms each, about five seconds, to get one short echo through before
    // timing starts.
    for (int attempt = 0; attempt < 100 && !connected; ++attempt) {
        out.SendMsg(kNoteOff.data(), 3);
        connected = receiver.shortArrivals.waitFor(1, std::chrono::milliseconds(50));
    }
    // Recording is stopped so every timed iteration begins from the same stopped state.
    in.StopRecording();
    std::uint64_t sent = 0;
    for (auto _ : state) {
        // One fresh buffer per message, queued before recording starts so the echo has somewhere
        // to land.
        in.AddSysExBuffer();
        in.StartRecording();
        out.SendMsg(kMessage.data(), kLength);
        // sent is a running total, so each wait is for the total count of arrivals. On a timeout
        // the benchmark is marked and the loop ends.
        if (!receiver.arrivals.waitFor(++sent)) {
            state.SkipWithError("no echo");
            break;
        }
        // Stopping every round, as the communicator does, puts the stop cost inside the measured
        // time.
        in.StopRecording();
    }
    report(state);
}

// Installs a loopback backend with one port pair as the current backend for the struct's lifetime.
// The members initialise in declaration order, so loopback exists before use and box. The peer's
// handler sends every message straight back, so input 0 and output 0 form a loop.
struct LoopbackEcho {
    std::shared_ptr<platform::midi::LoopbackBackend> loopback =
        std::make_shared<platform::midi::LoopbackBackend>();
    platform::midi::ScopedMidiBackend use{loopback};
    std::shared_ptr<platform::midi::LoopbackPeer> box = loopback->addPortPair("echo");
    LoopbackEcho() {
        box->setHandler(
            [peer = box.get()](const std::vector<std::uint8_t>& message) { peer->send(message); });
    }
};

void BM_LoopbackDevices(benchmark::State& state) {
    LoopbackEcho echo;
    runDevices(state, 0, 0);
}
BENCHMARK(BM_LoopbackDevices)->UseRealTime();

// The same loop, but recording stays on for the whole run. The gap to BM_LoopbackDevices is the
// cost of starting and stopping.
void BM_LoopbackDevicesKeepRecording(benchmark::State& state) {
    LoopbackEcho echo;
    CountingReceiver receiver;
    midi::CMIDIInDevice in;
    midi::CMIDIOutDevice out;
    in.SetReceiver(receiver);
    in.Open(0);
    out.Open(0);
    in.StartRecording();
    std::uint64_t sent = 0;
    for (auto _ : state) {
        in.AddSysExBuffer();
        out.SendMsg(kMessage.data(), kLength);
        if (!receiver.arrivals.waitFor(++sent)) {
            state.SkipWithError("no echo");
            break;
        }
    }
    report(state);
}
BENCHMARK(BM_LoopbackDevicesKeepRecording)->UseRealTime();

// instance is the Arrivals passed to openInput. Only LongData events count.
void onInput(platform::midi::InHandle, platform::midi::InputEvent event, void* instance, std::uintptr_t,
             std::uintptr_t) {
    if (event == platform::midi::InputEvent::LongData)
        static_cast<Arrivals*>(instance)->add();
}
void onOutput(platform::midi::OutHandle, platform::midi::OutputEvent, void*, std::uintptr_t, std::uintptr_t) {
}

// The service alone: buffers prepared once, no worker threads, no headers on the heap.
void BM_LoopbackBareService(benchmark::State& state) {
    LoopbackEcho echo;
    Arrivals arrivals;
    platform::midi::InHandle in{};
    platform::midi::OutHandle out{};
    // The input area is 8192 bytes, so the 528-byte echo fits in one buffer.
    std::vector<std::uint8_t> area(8192);
    MidiBuffer inBuffer;
    inBuffer.data = area.data();
    inBuffer.length = static_cast<std::uint32_t>(area.size());
    MidiBuffer outBuffer;
    // The cast is needed because MidiBuffer's data field is not const.
    outBuffer.data = const_cast<std::uint8_t*>(kMessage.data());
    outBuffer.length = kLength;
    MidiService::openInput(in, 0, onInput, &arrivals);
    MidiService::openOutput(out, 0, onOutput, nullptr);
    MidiService::prepareInput(in, inBuffer);
    MidiService::prepareOutput(out, outBuffer);
    MidiService::startInput(in);
    std::uint64_t sent = 0;
    for (auto _ : state) {
        // Spins until both buffers from the previous round are no longer queued before queueing
        // them again. The spin is part of the timed loop.
        while (inBuffer.isQueued() || outBuffer.isQueued()) {
        }
        MidiService::addInputBuffer(in, inBuffer);
        MidiService::sendLong(out, outBuffer);
        if (!arrivals.waitFor(++sent)) {
            state.SkipWithError("no echo");
            break;
        }
    }
    // Teardown runs the setup steps in reverse.
    MidiService::resetInput(in);
    MidiService::flushOutput(out);
    MidiService::unprepareInput(in, inBuffer);
    MidiService::unprepareOutput(out, outBuffer);
    MidiService::closeInput(in);
    MidiService::closeOutput(out);
    report(state);
}
BENCHMARK(BM_LoopbackBareService)->UseRealTime();

// Matches the exact device name from the backend's caps. Returns nullopt if no id matches or if no
// caps call succeeds.
std::optional<std::uint32_t> findDevice(bool input, const std::string& name) {
    const std::uint32_t count = input ? MidiService::inputCount() : MidiService::outputCount();
    for (std::uint32_t id = 0; id < count; ++id) {
        platform::midi::DeviceCaps caps;
        if ((input ? MidiService::inputCaps(id, caps) : MidiService::outputCaps(id, caps)) ==
                MidiResult::Ok &&
            caps.name == name)
            return id;
    }
    return std::nullopt;
}

void BM_JackDevices(benchmark::State& state) {
    if (!platform::midi::RtMidiCatalog::jackServerRunning()) {
        state.SkipWithError("no JACK server");
        return;
    }
    // RtMidi becomes the backend for this benchmark only. The peer process echoes whatever reaches
    // its input.
    platform::midi::ScopedMidiBackend use(std::make_shared<platform::midi::RtMidiBackend>());
    miditest::EchoPeerProcess peer(ZERB_JACK_ECHO_PEER);
    if (!peer.waitReady()) {
        state.SkipWithError("the echo peer did not start");
        return;
    }
    // The catalog lists JACK ports with a " [JACK]" suffix after the client and port name.
    const auto inId = findDevice(true, peer.clientName() + "-src:out [JACK]");
    const auto outId = findDevice(false, peer.clientName() + "-dst:in [JACK]");
    if (!inId || !outId) {
        state.SkipWithError("the echo peer's ports are not listed");
        return;
    }
    runDevices(state, *inId, *outId);
}
BENCHMARK(BM_JackDevices)->UseRealTime();

// Any non-empty message counts, including the warm-up note-offs.
void onRtMidiInput(double, std::vector<unsigned char>* message, void* userData) {
    if (message != nullptr && !message->empty())
        static_cast<Arrivals*>(userData)->add();
}

// Opens the first port whose name matches exactly, and returns false if none does.
bool openNamed(RtMidi& midi, const std::string& name) {
    for (unsigned int index = 0; index < midi.getPortCount(); ++index) {
        if (midi.getPortName(index) == name) {
            midi.openPort(index);
            return true;
        }
    }
    return false;
}

// RtMidi alone against the same echo peer.
void BM_JackBareRtMidi(benchmark::State& state) {
    if (!platform::midi::RtMidiCatalog::jackServerRunning()) {
        state.SkipWithError("no JACK server");
        return;
    }
    miditest::EchoPeerProcess peer(ZERB_JACK_ECHO_PEER);
    if (!peer.waitReady()) {
        state.SkipWithError("the echo peer did not start");
        return;
    }
    Arrivals arrivals;
    RtMidiIn in(RtMidi::UNIX_JACK, "zerb-bench");
    RtMidiOut out(RtMidi::UNIX_JACK, "zerb-bench");
    // Lets SysEx through while MIDI timing and active sensing stay filtered.
    in.ignoreTypes(false, true, true);
    in.setCallback(onRtMidiInput, &arrivals);
    if (!openNamed(in, peer.clientName() + "-src:out") || !openNamed(out, peer.clientName() + "-dst:in")) {
        state.SkipWithError("the echo peer's ports are not listed");
        return;
    }
    std::uint64_t sent = 0;
    // Setting sent to 1 only ends the warm-up loop, and the baseline is recomputed below.
    for (int attempt = 0; attempt < 100 && sent == 0; ++attempt) {
        out.sendMessage(kNoteOff.data(), 3);
        if (arrivals.waitFor(1, std::chrono::milliseconds(50)))
            sent = 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // late warm-up echoes
    // Counts from what has arrived so far.
    sent = arrivals.count();
    // Unlike the device rows, there is no buffer or start/stop per message: RtMidi's callback
    // already delivers whole messages.
    for (auto _ : state) {
        out.sendMessage(kMessage.data(), kLength);
        if (!arrivals.waitFor(++sent)) {
            state.SkipWithError("no echo");
            break;
        }
    }
    report(state);
}
BENCHMARK(BM_JackBareRtMidi)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
