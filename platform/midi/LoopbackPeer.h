#pragma once

#include "platform/midi/Wire.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::midi {

// The far end of one loopback port pair: what a simulated box sees of the program's devices.
class LoopbackPeer {
public:
    using Handler = std::function<void(const std::vector<std::uint8_t>& message)>;

    explicit LoopbackPeer(std::string name);

    const std::string& name() const { return m_name; }

    // One message towards the program's input device, as a port would deliver it. Dropped when
    // no input device is open on the pair or input has not been started.
    void send(std::vector<std::uint8_t> message);
    // Each message the program sends goes to the handler, on the program's output thread,
    // before its Done notification. Without a handler, messages wait for receive().
    void setHandler(Handler handler);
    std::optional<std::vector<std::uint8_t>> receive(std::chrono::milliseconds timeout);

    // The pair disappears from the lists; open devices on it fail from now on.
    void vanish();
    bool vanished() const;
    bool inputOpen() const;

    // Wire side, used by LoopbackBackend.
    void attachSink(WireSink* sink);
    void detachSink();
    void fromProgram(const std::vector<std::uint8_t>& message);

private:
    const std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    WireSink* m_sink = nullptr;
    std::shared_ptr<Handler> m_handler;
    std::deque<std::vector<std::uint8_t>> m_inbox;
    bool m_vanished = false;
};

} // namespace platform::midi
