#pragma once

#include "platform/midi/CallbackThread.h"
#include "platform/midi/MidiTypes.h"
#include "platform/midi/Wire.h"
#include "platform/midi/WireMessage.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

namespace platform::midi {

// One open input: its queued buffers, its start/reset state and its callback thread. Buffers
// are filled on the callback thread just before their notification, so the data area that all
// buffers may share is never written while a callback reads it.
class InputPort final : public WireSink {
public:
    InputPort(InHandle handle, InputCallback callback, void* instance);
    ~InputPort() override;

    void attach(std::unique_ptr<InputWire> wire);
    // Ends deliveries from the wire, then runs the pending callbacks and ends the thread.
    void shutdown();

    MidiResult unprepare(MidiBuffer& buffer);
    MidiResult add(MidiBuffer& buffer);
    MidiResult start();
    MidiResult reset();
    bool holdsBuffers();
    // Waits (at most `limit`) until every callback posted so far has run.
    bool drain(std::chrono::milliseconds limit) { return m_thread.flush(limit); }
    MidiResult health();

    void receive(std::vector<std::uint8_t> message) override;

private:
    void queueSysEx(const WirePart& part, std::uint32_t time);
    void postLong(MidiBuffer* buffer, std::vector<std::uint8_t> bytes, bool error, std::uint32_t time);
    void deliverLong(MidiBuffer* buffer, const std::vector<std::uint8_t>& bytes, bool error,
                     std::uint32_t time);
    std::uint32_t now() const;

    const InHandle m_handle;
    const InputCallback m_callback;
    void* const m_instance;
    std::mutex m_mutex;
    std::deque<MidiBuffer*> m_queue;
    std::set<MidiBuffer*> m_pending; // taken from the queue, notification not yet returned
    bool m_started = false;
    std::chrono::steady_clock::time_point m_startTime;
    std::unique_ptr<InputWire> m_wire;
    CallbackThread m_thread;
};

} // namespace platform::midi
