// Heavy input on a JACK port into our input device: does receiving make the JACK server miss
// cycles, and is anything lost? For each period it starts a JACK server of its own (dummy driver),
// sends from an RtMidi JACK output, for some seconds, about 1,000 control changes a second, the
// MIDI clock (48 a second) and each second a 64 KB SysEx in 1,000-byte events with clocks between
// them, into a midi::CMIDIInDevice over the RtMidi backend that keeps buffers queued. It reports
// what the device lost next to what a bare JACK client reading the same port lost (that much the
// server or the sender dropped), the cycles the server missed (by its xrun notices and its log,
// with the clients it names late) and its highest DSP load.
//
//   midi_input_load_bench [--seconds N] [--period FRAMES]...   (default: 5 s, periods 64 and 256)
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIReceiver.h"
#include "platform/midi/MidiService.h"
#include "platform/midi/RtMidiBackend.h"
#include "tests/bench/JackServerWatch.h"
#include "tests/bench/PrivateJackServer.h"
#include "tests/midi/jack/JackDeviceLookup.h"

#include <RtMidi.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kSysExLength = 64 * 1024;
constexpr std::size_t kSysExEvent = 1000;
constexpr std::uint32_t kBuffersKept = 16;

struct Counts {
    std::atomic<std::uint64_t> controlChanges{0};
    std::atomic<std::uint64_t> clocks{0};
    std::atomic<std::uint64_t> sysExBytes{0};
    std::atomic<std::uint64_t> wholeSysEx{0};
    std::atomic<std::uint64_t> longs{0};
    std::atomic<std::uint64_t> longErrors{0};
    std::atomic<std::uint64_t> shortErrors{0};
};

class CountingReceiver : public midi::CMIDIReceiver {
public:
    explicit CountingReceiver(Counts& counts) : m_counts(counts) {}
    void ReceiveMsg(const unsigned char* msg, std::uint32_t length, std::uint32_t) override {
        m_counts.longs++;
        m_counts.sysExBytes += length;
        if (length > 0 && msg[length - 1] == 0xF7)
            m_counts.wholeSysEx++;
    }
    void ReceiveMsg(std::uint32_t msg, std::uint32_t) override {
        if ((msg & 0xF0) == 0xB0)
            m_counts.controlChanges++;
        else if (msg == 0xF8)
            m_counts.clocks++;
    }
    void OnError(const unsigned char*, std::uint32_t, std::uint32_t) override {
        m_counts.longs++;
        m_counts.longErrors++;
    }
    void OnError(std::uint32_t, std::uint32_t) override { m_counts.shortErrors++; }

private:
    Counts& m_counts;
};

std::vector<std::vector<unsigned char>> sysExEvents() {
    std::vector<unsigned char> bytes(kSysExLength, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    std::vector<std::vector<unsigned char>> events;
    for (std::size_t at = 0; at < kSysExLength; at += kSysExEvent)
        events.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() +
                                static_cast<std::ptrdiff_t>(std::min(at + kSysExEvent, kSysExLength)));
    return events;
}

struct Sent {
    std::uint64_t controlChanges = 0;
    std::uint64_t clocks = 0;
    std::uint64_t sysEx = 0;
};

// Each millisecond one event: a control change, or while a SysEx goes (once a second) its next
// 1,000 bytes, a clock after every tenth; and 48 clocks a second. RtMidi's JACK output drops what
// does not fit its ring, so the sender never writes faster than the server's cycles take it.
Sent sendLoad(RtMidiOut& out, std::chrono::seconds duration) {
    static const auto events = sysExEvents();
    Sent sent;
    const auto start = Clock::now();
    auto nextClock = start;
    auto nextSysEx = start + 100ms;
    std::size_t sysExAt = events.size();
    std::vector<unsigned char> cc{0xB0, 0x07, 0x00};
    std::vector<unsigned char> clock{0xF8};
    for (auto tick = start; tick < start + duration; tick += 1ms) {
        std::this_thread::sleep_until(tick);
        const bool timeForOne = tick + std::chrono::milliseconds(2 * events.size()) < start + duration;
        if (sysExAt == events.size() && tick >= nextSysEx && timeForOne) {
            sysExAt = 0;
            ++sent.sysEx;
            nextSysEx += 1s;
        }
        if (sysExAt < events.size()) {
            out.sendMessage(&events[sysExAt]);
            if (++sysExAt % 10 == 0) {
                out.sendMessage(&clock);
                ++sent.clocks;
            }
        } else {
            cc[2] = static_cast<unsigned char>(sent.controlChanges & 0x7F);
            out.sendMessage(&cc);
            ++sent.controlChanges;
        }
        if (tick >= nextClock) {
            out.sendMessage(&clock);
            ++sent.clocks;
            nextClock += std::chrono::microseconds(20833);
        }
    }
    return sent;
}

bool runOnce(int period, std::chrono::seconds duration) {
    const std::string name = "zerb-inload-" + std::to_string(::getpid()) + "-" + std::to_string(period);
    const std::string log = "/tmp/" + name + ".log";
    Counts counts;
    Sent sent;
    Sent witnessed; // its SysEx count in bytes
    int xruns = 0;
    float maxLoad = 0;
    {
        bench::PrivateJackServer server(name, period, log);
        ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        bench::JackServerWatch watch;
        if (!watch.running()) {
            std::cerr << "period " << period << ": the JACK server did not start (see " << log << ")\n";
            return false;
        }
        platform::midi::ScopedMidiBackend use{std::make_shared<platform::midi::RtMidiBackend>()};
        RtMidiOut out(RtMidi::UNIX_JACK, "zerb-load-src");
        out.openVirtualPort("out");
        const auto id = miditest::FindDevice(miditest::DeviceSide::Input, "zerb-load-src:out [JACK]", 5s);
        if (!id) {
            std::cerr << "period " << period << ": the sender's port is not listed\n";
            return false;
        }
        CountingReceiver receiver(counts);
        midi::CMIDIInDevice in;
        in.SetReceiver(receiver);
        in.Open(*id);
        in.StartRecording();
        // A JACK connection carries messages only some cycles after it is made.
        std::vector<unsigned char> noteOff{0x80, 0x00, 0x00};
        const auto connectBy = Clock::now() + 20s;
        while (counts.controlChanges == 0 && Clock::now() < connectBy) {
            out.sendMessage(&noteOff);
            std::vector<unsigned char> probe{0xB0, 0x00, 0x00};
            out.sendMessage(&probe);
            std::this_thread::sleep_for(20ms);
        }
        in.StopRecording();
        counts.controlChanges = 0;
        counts.clocks = 0;
        if (!watch.witness("zerb-load-src:out")) {
            std::cerr << "period " << period << ": the witness could not connect\n";
            return false;
        }

        std::uint32_t added = 0;
        for (; added < kBuffersKept; ++added)
            in.AddSysExBuffer();
        in.StartRecording();
        const int xrunsBefore = watch.xruns();
        watch.startCounting();
        std::atomic<bool> sending{true};
        std::thread sender([&] {
            sent = sendLoad(out, duration);
            sending = false;
        });
        // As the link does: buffers are queued from this thread while the callbacks come.
        std::uint64_t lastTotal = ~0ull;
        auto quietSince = Clock::now();
        while (sending || Clock::now() - quietSince < 300ms) {
            std::this_thread::sleep_for(10ms);
            watch.sampleLoad();
            for (; added < counts.longs + kBuffersKept; ++added)
                in.AddSysExBuffer();
            const std::uint64_t total =
                counts.controlChanges + counts.clocks + counts.longs + counts.shortErrors;
            if (total != lastTotal) {
                lastTotal = total;
                quietSince = Clock::now();
            }
        }
        sender.join();
        watch.stopCounting();
        in.StopRecording();
        in.Close();
        xruns = watch.xruns() - xrunsBefore;
        maxLoad = watch.maxLoad();
        witnessed.controlChanges = watch.controlChanges;
        witnessed.clocks = watch.clocks;
        witnessed.sysEx = watch.sysExBytes;
    }
    int logLines = 0;
    const std::string late = bench::PrivateJackServer::lateClients(log, logLines);
    const auto lost = [](std::uint64_t sentCount, std::uint64_t got) {
        return sentCount > got ? sentCount - got : 0;
    };
    const auto u = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
    std::printf("period %4d: sent %llu CC, %llu clocks, %llu SysEx of 64 KB\n"
                "  device lost %llu CC, %llu clocks, %llu SysEx bytes; whole SysEx %llu, SysEx errors %llu, "
                "short errors %llu\n"
                "  witness lost %llu CC, %llu clocks, %llu SysEx bytes\n"
                "  xruns %d (log lines %d), max DSP load %.1f%%; late: %s\n",
                period, u(sent.controlChanges), u(sent.clocks), u(sent.sysEx),
                u(lost(sent.controlChanges, counts.controlChanges)), u(lost(sent.clocks, counts.clocks)),
                u(lost(sent.sysEx * kSysExLength, counts.sysExBytes)), u(counts.wholeSysEx.load()),
                u(counts.longErrors.load()), u(counts.shortErrors.load()),
                u(lost(sent.controlChanges, witnessed.controlChanges)),
                u(lost(sent.clocks, witnessed.clocks)), u(lost(sent.sysEx * kSysExLength, witnessed.sysEx)),
                xruns, logLines, static_cast<double>(maxLoad), late.c_str());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::chrono::seconds duration = 5s;
    std::vector<int> periods;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--seconds")
            duration = std::chrono::seconds(std::atoi(argv[i + 1]));
        else if (option == "--period")
            periods.push_back(std::atoi(argv[i + 1]));
    }
    if (periods.empty())
        periods = {64, 256};
    bool ok = true;
    for (const int period : periods)
        ok = runOnce(period, duration) && ok;
    return ok ? 0 : 1;
}
