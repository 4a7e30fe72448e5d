#pragma once

#include <condition_variable>
#include <mutex>

namespace midi {

// Signals that come before a wait count once; a wait consumes the signal.
class AutoResetEvent {
public:
    void Set();
    void Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_signalled;
    bool m_set = false;
};

} // namespace midi
