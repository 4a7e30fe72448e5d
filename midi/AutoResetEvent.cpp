/*
 * The event is a flag guarded by a mutex; Wait blocks until the flag is set, then clears it.
 */
#include "midi/AutoResetEvent.h"

namespace midi {

void AutoResetEvent::Set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_signalled.notify_one();
}

void AutoResetEvent::Wait() {
    std::unique_lock lock(m_mutex);
    m_signalled.wait(lock, [this] { return m_set; });
    m_set = false;
}

} // namespace midi
