/*
 * Connects a ZerbBox to g_communicator through the loopback MIDI backend. What the program sends
 * reaches the peer's handler and goes to the SimulatedBox, whose answers return through PeerPort.
 * Members are built in declaration order, so the backend is in use before the port pair is added,
 * and the simulation gets a port that already exists.
 */
#include "tests/sim/LoopbackBox.h"

#include "link/CMIDICommunicator.h"
#include "platform/midi/LoopbackBackend.h"
#include "platform/midi/MidiService.h"

#include <thread>

namespace sim {

class LoopbackBox::PeerPort : public BoxPort {
public:
    PeerPort(platform::midi::LoopbackPeer& peer, platform::midi::LoopbackBackend& backend)
        : m_peer(peer), m_backend(backend) {}
    void Send(const std::vector<std::uint8_t>& message) override { m_peer.send(message); }
    void Vanish() override { m_peer.vanish(); }
    // The loopback hands messages on from its ports' threads: once they have run, everything is
    // where it was sent.
    void Flush(std::chrono::milliseconds limit) { m_backend.drainCallbacks(limit); }

private:
    platform::midi::LoopbackPeer& m_peer;
    platform::midi::LoopbackBackend& m_backend;
};

LoopbackBox::LoopbackBox(const BoxConfig& config, bool wireModel, std::string name)
    : m_box(config), m_backend(std::make_shared<platform::midi::LoopbackBackend>()),
      m_use(std::make_unique<platform::midi::ScopedMidiBackend>(m_backend)),
      m_peer(m_backend->addPortPair(std::move(name))),
      m_port(std::make_unique<PeerPort>(*m_peer, *m_backend)),
      m_simulation(std::make_unique<SimulatedBox>(m_box, *m_port, wireModel)) {
    // A test's own timing that is already in force is left as it is. With the wire model, the real
    // 75/1000 ms waits apply.
    if (!wireModel && !ScopedReplyTiming::AnyActive())
        m_timing = std::make_unique<ScopedReplyTiming>(75, 1000, [this] { Settle(); });
    // Runs on the loopback's threads for every message the program sends to the box.
    m_peer->setHandler([this](const std::vector<std::uint8_t>& message) {
        m_simulation->FromHost(message.data(), message.size());
    });
}

LoopbackBox::~LoopbackBox() {
    // The communicator stops first. The handler is then cleared so that no message reaches the
    // simulation, and only then is the simulation destroyed, while the port it refers to still
    // exists.
    g_communicator.Close();
    m_peer->setHandler(nullptr);
    m_simulation.reset();
}

void LoopbackBox::OpenCommunicator() {
    g_communicator.Open(0, 0);
}

void LoopbackBox::AwaitAnswers(std::chrono::milliseconds limit) {
    m_port->Flush(limit);
    Drain();
}

// The first flush brings the program's requests to the box. SettleDue releases what the box owes
// by now, and the second flush carries those answers across to the program.
void LoopbackBox::Settle() {
    m_port->Flush(std::chrono::seconds(10));
    m_simulation->SettleDue();
    m_port->Flush(std::chrono::seconds(10));
    WaitForMessage(std::chrono::milliseconds(5));
}

std::size_t LoopbackBox::WaitForRequests(std::uint8_t command, std::size_t count,
                                         std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // Polls every millisecond. When the limit passes it returns the smaller count and leaves the
    // check to the caller.
    while (m_box.RequestCount(command) < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Drain();
    return m_box.RequestCount(command);
}

} // namespace sim
