#pragma once

#include "midi/CMIDIHeader.h"

#include <cstddef>
#include <deque>
#include <mutex>

namespace midi {

// The headers a device has handed to the MIDI service, oldest first. Leaving the queue means
// being released (destroyed, which unprepares).
class CMIDIHeaderQueue {
public:
    CMIDIHeaderQueue() = default;
    ~CMIDIHeaderQueue();
    CMIDIHeaderQueue(const CMIDIHeaderQueue&) = delete;
    CMIDIHeaderQueue& operator=(const CMIDIHeaderQueue&) = delete;

    void Push(CMIDIHeader* header);
    // Releases the front header if the service has returned it; true if one was released.
    // A wake-up of the worker can come before the header is done (a signal left over from an
    // earlier session, or a notification still under way), so done-ness is tested, not assumed.
    bool PopFront();
    void RemoveAll();
    std::size_t Size() const;
    // Headers the service has not returned yet (done ones may wait here for their release).
    std::size_t CountNotDone() const;

private:
    mutable std::mutex m_criticalSection;
    std::deque<CMIDIHeader*> m_headers;
};

} // namespace midi
