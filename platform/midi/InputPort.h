#pragma once

#include "platform/midi/CallbackThread.h"
#include "platform/midi/InputStreamParser.h"
#include "platform/midi/MidiTypes.h"
#include "platform/midi/Wire.h"
#include "platform/midi/WireRing.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace platform::midi {

// One open input: its queued buffers, its start/reset state, the stream parser and its callback
// thread. A wire that delivers on a real-time thread (JACK's process thread must never wait) hands
// its bytes over without a lock, through a ring that a reader thread of the port parses; another
// is parsed at once. Buffers are filled on the callback thread just before their notification, so
// the data area that all buffers may share is never written while a callback reads it.
class InputPort final : public WireSink, private InputStreamSink {
public:
    InputPort(InHandle handle, InputCallback callback, void* instance, bool handOff);
    ~InputPort() override;

    void attach(std::unique_ptr<InputWire> wire);
    // Ends deliveries from the wire, parses what it handed over, then runs the pending callbacks
    // and ends the threads.
    void shutdown();

    MidiResult unprepare(MidiBuffer& buffer);
    MidiResult add(MidiBuffer& buffer);
    MidiResult start();
    MidiResult reset();
    bool holdsBuffers();
    // Waits (at most `limit`) until every callback posted so far has run.
    bool drain(std::chrono::milliseconds limit) { return m_thread.flush(limit); }
    MidiResult health();

    void receive(std::span<const std::uint8_t> message) override;

private:
    void readWire();
    void parse(std::span<const std::uint8_t> bytes, bool deliver, std::chrono::steady_clock::time_point came);
    void shortMessage(std::uint32_t packed, bool valid) override;
    std::size_t frontBufferLength() override;
    void sysExPiece(std::vector<std::uint8_t> bytes, bool valid) override;
    void postLong(MidiBuffer* buffer, std::vector<std::uint8_t> bytes, bool error, std::uint32_t time);
    void deliverLong(MidiBuffer* buffer, const std::vector<std::uint8_t>& bytes, bool error,
                     std::uint32_t time);
    std::uint32_t elapsedSinceStart() const;

    const InHandle m_handle;
    const InputCallback m_callback;
    void* const m_instance;
    std::mutex m_mutex;
    std::deque<MidiBuffer*> m_queue;
    std::set<MidiBuffer*> m_pending; // taken from the queue, notification not yet returned
    bool m_started = false;
    // Changes at every start and reset; a message carries the one it came in, so that what came
    // before a start or a reset is never delivered after it.
    std::atomic<std::uint32_t> m_session{0};
    std::chrono::steady_clock::time_point m_startTime;
    std::uint32_t m_messageTime = 0; // of the message being parsed, for what it delivers
    std::uint64_t m_parsedUpTo = 0;  // ring position up to which every message was parsed
    bool m_readerDone = false;
    std::condition_variable m_parsed;
    InputStreamParser m_parser{*this};
    std::unique_ptr<InputWire> m_wire;
    const std::unique_ptr<WireRing> m_ring; // null: parsed at once
    CallbackThread m_thread;
    std::thread m_reader;
};

} // namespace platform::midi
