#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::midi {

// Runs posted jobs one after another on a thread of its own, so that callbacks never run on
// the thread that caused them and never two at a time.
class CallbackThread {
public:
    CallbackThread();
    ~CallbackThread();
    CallbackThread(const CallbackThread&) = delete;
    CallbackThread& operator=(const CallbackThread&) = delete;

    void post(std::function<void()> job);
    // Waits until every job posted before the call has run; false when `limit` passed first.
    // On the thread itself it returns true at once (waiting there could never end).
    bool flush(std::chrono::milliseconds limit = std::chrono::milliseconds::max());
    // Runs what is queued and ends the thread. Called on the thread itself it only detaches.
    void stop();
    // Gives up on a thread stuck in a job: drops the queue and lets the thread end on its own.
    void abandon();
    bool onThread() const;

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable progress;
        std::deque<std::function<void()>> jobs;
        std::uint64_t posted = 0;
        std::uint64_t finished = 0;
        bool stopping = false;
    };
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
    std::thread::id m_id;
};

} // namespace platform::midi
