/*
 * Keeps headers in send order under one mutex. Every removal deletes the header, which unprepares
 * it with the service.
 */
#include "midi/CMIDIHeaderQueue.h"

#include <algorithm>

namespace midi {

CMIDIHeaderQueue::~CMIDIHeaderQueue() {
    RemoveAll();
}

void CMIDIHeaderQueue::Push(CMIDIHeader* header) {
    std::lock_guard lock(m_criticalSection);
    m_headers.push_back(header);
}

bool CMIDIHeaderQueue::PopFront() {
    std::lock_guard lock(m_criticalSection);
    // Only the front is tested. A later header that is already done stays until every earlier one
    // has been returned, so headers are released in order.
    if (m_headers.empty() || !m_headers.front()->IsDone())
        return false;
    delete m_headers.front();
    m_headers.pop_front();
    return true;
}

void CMIDIHeaderQueue::RemoveAll() {
    std::lock_guard lock(m_criticalSection);
    while (!m_headers.empty()) {
        delete m_headers.front();
        m_headers.pop_front();
    }
}

std::size_t CMIDIHeaderQueue::Size() const {
    std::lock_guard lock(m_criticalSection);
    return m_headers.size();
}

std::size_t CMIDIHeaderQueue::CountNotDone() const {
    std::lock_guard lock(m_criticalSection);
    return static_cast<std::size_t>(
        std::count_if(m_headers.begin(), m_headers.end(), [](const CMIDIHeader* h) { return !h->IsDone(); }));
}

} // namespace midi
