/*
 * Records every receiver callback as a Call under a mutex and wakes waiters through a condition
 * variable. A test thread can therefore block with a timeout until calls arrive from whatever
 * thread delivers them, then read a copy of them.
 */
#pragma once

#include "midi/CMIDIReceiver.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace miditest {

// Keeps every call it gets, for tests to wait on and inspect.
class RecordingReceiver : public midi::CMIDIReceiver {
public:
    struct Call {
        enum Kind { Long, Short, LongError, ShortError } kind;
        std::vector<std::uint8_t> bytes;
        std::uint32_t shortMsg = 0;
        // Set as the Call is built inside the override, so it names the thread that delivered the
        // call.
        std::thread::id thread = std::this_thread::get_id();
    };

    void ReceiveMsg(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t) override {
        add({Call::Long, std::vector<std::uint8_t>(msg, msg + bytesRecorded), 0});
    }
    void ReceiveMsg(std::uint32_t msg, std::uint32_t) override { add({Call::Short, {}, msg}); }
    void OnError(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t) override {
        add({Call::LongError, std::vector<std::uint8_t>(msg, msg + bytesRecorded), 0});
    }
    void OnError(std::uint32_t msg, std::uint32_t) override { add({Call::ShortError, {}, msg}); }

    // True once at least count calls are kept since the last clear, false on timeout; the
    // predicate also covers calls already there and spurious wakeups.
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, limit, [&] { return m_calls.size() >= count; });
    }
    // Waits until the short message `msg` has come.
    bool waitForShort(std::uint32_t msg, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(m_mutex);
        const auto isIt = [&](const Call& call) { return call.kind == Call::Short && call.shortMsg == msg; };
        return m_arrived.wait_for(lock, limit, [&] { return std::any_of(m_calls.begin(), m_calls.end(), isIt); });
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_calls.clear();
    }
    // Returns a copy, so callers can inspect the calls without holding the lock while callbacks
    // keep appending.
    std::vector<Call> calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void add(Call call) {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
        m_arrived.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<Call> m_calls;
};

} // namespace miditest
