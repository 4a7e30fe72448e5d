#pragma once

#include "platform/midi/CallbackThread.h"
#include "platform/midi/MidiTypes.h"
#include "platform/midi/Wire.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace platform::midi {

// One open output: messages are handed to the wire one after another on the port's own
// thread, which then gives the Done notification. Being one thread, it also keeps a wire that
// is not safe from two threads (RtMidi's sendMessage) on one thread.
class OutputPort final : public std::enable_shared_from_this<OutputPort> {
public:
    OutputPort(OutHandle handle, OutputCallback callback, void* instance,
               std::chrono::milliseconds stallLimit);
    ~OutputPort();

    void attach(std::shared_ptr<OutputWire> wire);
    void shutdown();

    MidiResult unprepare(MidiBuffer& buffer);
    MidiResult send(MidiBuffer& buffer);
    MidiResult flush();
    bool holdsBuffers();
    // Waits (at most `limit`) until every hand-over posted so far and the Done notification it
    // posted in turn have run.
    bool drain(std::chrono::milliseconds limit) { return m_thread.flush(limit) && m_thread.flush(limit); }
    MidiResult health();

    // Test hook: while set, Done notifications wait until released (flush releases them too).
    void holdDone(bool hold);

private:
    void handOver(MidiBuffer* buffer);
    void notifyDone(MidiBuffer* buffer);
    void releaseHeld();
    bool waitForThread();

    const OutHandle m_handle;
    const OutputCallback m_callback;
    void* const m_instance;
    const std::chrono::milliseconds m_stallLimit;
    std::mutex m_mutex;
    std::set<MidiBuffer*> m_outstanding; // sent, Done not yet notified
    std::vector<MidiBuffer*> m_held;
    bool m_holdDone = false;
    int m_flushing = 0;
    std::atomic<bool> m_stalled{false};
    std::shared_ptr<OutputWire> m_wire;
    CallbackThread m_thread;
};

} // namespace platform::midi
