/*
 * Gives each peer both an input and an output port of its name, with wires that forward to the
 * peer and report PortVanished once it has vanished. One Failure record per operation holds an
 * injected error with its remaining count, a call counter and a hook, all under m_mutex;
 * injectedFailure reads and updates them.
 */
#include "platform/midi/LoopbackBackend.h"

namespace platform::midi {

namespace {

class LoopbackInputWire final : public InputWire {
public:
    LoopbackInputWire(std::shared_ptr<LoopbackPeer> peer, WireSink& sink) : m_peer(std::move(peer)) {
        // From here on, the peer's send() reaches this sink. The destructor detaches it, and
        // send() calls receive with the peer mutex held, so detaching waits for a receive under
        // way and none runs after the wire is gone.
        m_peer->attachSink(&sink);
    }
    ~LoopbackInputWire() override { m_peer->detachSink(); }
    MidiResult health() override { return m_peer->vanished() ? MidiResult::PortVanished : MidiResult::Ok; }

private:
    std::shared_ptr<LoopbackPeer> m_peer;
};

class LoopbackOutputWire final : public OutputWire {
public:
    explicit LoopbackOutputWire(std::shared_ptr<LoopbackPeer> peer) : m_peer(std::move(peer)) {}
    MidiResult health() override { return m_peer->vanished() ? MidiResult::PortVanished : MidiResult::Ok; }
    MidiResult send(const std::uint8_t* bytes, std::size_t length) override {
        if (m_peer->vanished())
            return MidiResult::PortVanished;
        // The bytes are copied, so the caller's buffer may be reused at once.
        m_peer->fromProgram(std::vector<std::uint8_t>(bytes, bytes + length));
        return MidiResult::Ok;
    }

private:
    std::shared_ptr<LoopbackPeer> m_peer;
};

} // namespace

LoopbackBackend::LoopbackBackend() = default;

LoopbackBackend::~LoopbackBackend() {
    closeAll();
}

std::shared_ptr<LoopbackPeer> LoopbackBackend::addPortPair(std::string name) {
    auto peer = std::make_shared<LoopbackPeer>(std::move(name));
    std::lock_guard lock(m_mutex);
    m_peers.push_back(peer);
    return peer;
}

void LoopbackBackend::setFailure(MidiOperation operation, MidiResult error, int times) {
    std::lock_guard lock(m_mutex);
    Failure& failure = m_failures[static_cast<std::size_t>(operation)];
    failure.error = error;
    // kAlways leaves remaining negative, and a negative count is never decremented, so every call
    // fails. With times 2, two calls fail and the third returns Ok; times 0 injects nothing.
    failure.remaining = times;
}

void LoopbackBackend::clearFailures() {
    std::lock_guard lock(m_mutex);
    for (Failure& failure : m_failures) {
        failure.error = MidiResult::Ok;
        failure.remaining = 0;
    }
}

int LoopbackBackend::callCount(MidiOperation operation) const {
    std::lock_guard lock(m_mutex);
    return m_failures[static_cast<std::size_t>(operation)].calls;
}

void LoopbackBackend::setHook(MidiOperation operation, std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_failures[static_cast<std::size_t>(operation)].hook = std::move(action);
}

MidiResult LoopbackBackend::injectedFailure(MidiOperation operation) {
    std::function<void()> hook;
    {
        // The hook is copied and run outside the lock, so it may itself call setFailure, setHook
        // or callCount without deadlock.
        std::lock_guard lock(m_mutex);
        hook = m_failures[static_cast<std::size_t>(operation)].hook;
    }
    if (hook)
        hook();
    std::lock_guard lock(m_mutex);
    Failure& failure = m_failures[static_cast<std::size_t>(operation)];
    ++failure.calls;
    if (failure.error == MidiResult::Ok || failure.remaining == 0)
        return MidiResult::Ok;
    if (failure.remaining > 0)
        --failure.remaining;
    return failure.error;
}

std::vector<std::string> LoopbackBackend::names() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> result;
    // Inputs and outputs share this list, in order of adding, without vanished pairs.
    for (const auto& peer : m_peers)
        if (!peer->vanished())
            result.push_back(peer->name());
    return result;
}

std::vector<std::string> LoopbackBackend::inputNames() {
    return names();
}

std::vector<std::string> LoopbackBackend::outputNames() {
    return names();
}

std::shared_ptr<LoopbackPeer> LoopbackBackend::findPeer(const std::string& name) {
    std::lock_guard lock(m_mutex);
    // With duplicate names, the first pair still present wins.
    for (const auto& peer : m_peers)
        if (peer->name() == name && !peer->vanished())
            return peer;
    return nullptr;
}

MidiResult LoopbackBackend::connectInput(const std::string& name, WireSink& sink,
                                         std::unique_ptr<InputWire>& wire) {
    auto peer = findPeer(name);
    // The wire is left untouched when no pair of that name is present.
    if (!peer)
        return MidiResult::PortVanished;
    wire = std::make_unique<LoopbackInputWire>(std::move(peer), sink);
    return MidiResult::Ok;
}

MidiResult LoopbackBackend::connectOutput(const std::string& name, std::shared_ptr<OutputWire>& wire) {
    auto peer = findPeer(name);
    if (!peer)
        return MidiResult::PortVanished;
    wire = std::make_shared<LoopbackOutputWire>(std::move(peer));
    return MidiResult::Ok;
}

} // namespace platform::midi
