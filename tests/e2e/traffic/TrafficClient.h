#pragma once

#include "tests/e2e/traffic/TrafficKinds.h"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace traffic {

// A JACK client with one MIDI output port, "out", that sends the kinds of traffic at a rate or in
// bursts. Its process callback places each event at its time within the cycle; the controls are
// atomics, so the callback neither locks nor allocates.
class TrafficClient {
public:
    // Opens the client on the default server, registers its ports (`idlePorts` more that stay
    // unconnected) and activates it. Failed() tells whether that worked.
    TrafficClient(const std::string& name, int idlePorts);
    ~TrafficClient();
    TrafficClient(const TrafficClient&) = delete;
    TrafficClient& operator=(const TrafficClient&) = delete;

    bool Failed() const { return m_client == nullptr; }

    // `count` events (negative: no end) at `perSecond` (0: as many per cycle as fit, up to a cap).
    void Start(Kind kind, std::int64_t count, double perSecond);
    // Stops the kind and waits until the callback has seen it, so that Sent() is final.
    void Stop(Kind kind);
    std::uint64_t Sent(Kind kind) const;
    // True while the kind has events left to send.
    bool Running(Kind kind) const;

    // Connects "out" to every input port that `port` is connected to; the names it joined now.
    std::vector<std::string> JoinBeside(const std::string& port);
    // True once a connection of the graph changed since the last call.
    bool ConnectionsChanged();

private:
    struct Stream {
        std::atomic<bool> active{false};
        std::atomic<double> perSecond{0};
        std::atomic<std::int64_t> left{0}; // negative: no end
        std::atomic<std::uint64_t> sent{0};
        std::atomic<std::uint32_t> generation{0}; // bumped by each Start and Stop
        std::atomic<std::uint32_t> seen{0};       // the generation the callback works by
        double nextDue = 0;                       // callback only: frame time of the next event
    };

    static int OnProcess(jack_nframes_t frames, void* self);
    static void OnConnect(jack_port_id_t, jack_port_id_t, int, void* self);
    void Process(jack_nframes_t frames);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_out = nullptr;
    std::array<Stream, kKinds> m_streams;
    std::atomic<bool> m_connectionsChanged{true};
    std::set<std::string> m_joined;
};

} // namespace traffic
