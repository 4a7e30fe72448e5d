#pragma once

#include "platform/midi/LoopbackPeer.h"
#include "platform/midi/PortBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::midi {

// In-process port pairs for tests and the box simulator, with the threading of a real backend
// (callbacks on threads of the backend) and hooks that make operations fail or hold back Done.
class LoopbackBackend final : public PortBackend {
public:
    static constexpr int kAlways = -1;

    LoopbackBackend();
    ~LoopbackBackend() override;

    // Adds an input and an output device of this name (ids by order of adding) and returns
    // their far end.
    std::shared_ptr<LoopbackPeer> addPortPair(std::string name);

    // The next `times` calls of `operation` (every call with kAlways) fail with `error`.
    void setFailure(MidiOperation operation, MidiResult error, int times = kAlways);
    void clearFailures();
    // Calls of `operation` so far, failed ones included.
    int callCount(MidiOperation operation) const;

    // Runs `action` on the calling thread at the start of every call of `operation` (null: none),
    // to make something happen at an exact point of a device's sequence.
    void setHook(MidiOperation operation, std::function<void()> action);

    void holdDoneNotifications(bool hold) { setHoldDone(hold); }

protected:
    std::vector<std::string> inputNames() override;
    std::vector<std::string> outputNames() override;
    MidiResult connectInput(const std::string& name, WireSink& sink,
                            std::unique_ptr<InputWire>& wire) override;
    MidiResult connectOutput(const std::string& name, std::shared_ptr<OutputWire>& wire) override;
    MidiResult injectedFailure(MidiOperation operation) override;
    // The far end sends on ordinary threads, and the box simulator's replies come back at once.
    bool wiresDeliverOnRealTimeThreads() const override { return false; }

private:
    struct Failure {
        MidiResult error = MidiResult::Ok;
        int remaining = 0;
        int calls = 0;
        std::function<void()> hook;
    };
    std::shared_ptr<LoopbackPeer> findPeer(const std::string& name);
    std::vector<std::string> names();

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<LoopbackPeer>> m_peers;
    std::array<Failure, kMidiOperationCount> m_failures{};
};

} // namespace platform::midi
