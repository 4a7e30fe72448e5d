#pragma once

// Replaces the reply wait's timing for a test, and counts its pauses.
//
//     sim::CountedReplyTiming counted;    // 75/1000 ms as counted by the link, no real sleeping
//     ... a command to a silent box ...
//     EXPECT_EQ(counted.Pauses(), 42);
//
//     sim::FastReplyTiming fast;          // each pause ends as soon as a message has arrived
//                                         // (an in-process box's answer always has), or after
//                                         // a few real milliseconds
//
// Each pause also lets out the answers of gated simulated boxes (see SimulatedBox). They nest:
// each puts back the timing that was in force before it.

#include "link/ReplyTiming.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace sim {

class ScopedReplyTiming {
public:
    // `pause` runs in place of each pause, after the count has been taken.
    ScopedReplyTiming(unsigned pauseMs, unsigned limitMs, std::function<void()> pause);
    ~ScopedReplyTiming();
    ScopedReplyTiming(const ScopedReplyTiming&) = delete;
    ScopedReplyTiming& operator=(const ScopedReplyTiming&) = delete;

    // Pauses since this override began.
    int Pauses() const { return s_pauses.load() - m_startCount; }
    static bool AnyActive() { return s_active > 0; }

private:
    static void Pause(unsigned ms);

    ReplyTiming m_previous;
    std::function<void()> m_previousPause;
    int m_startCount;
    static std::function<void()> s_pause;
    static std::atomic<int> s_pauses;
    static int s_active;
};

// Waits until a message is in the receive buffer, at most `limit` of real time. The answers an
// in-process box owes by now are there first (see SimulatedBox::Settle), so only answers due
// later take real time.
void WaitForMessage(std::chrono::milliseconds limit);

// Link timing as counted, no real pause at all.
class CountedReplyTiming : public ScopedReplyTiming {
public:
    CountedReplyTiming() : ScopedReplyTiming(75, 1000, [] {}) {}
};

// Link timing as counted; each pause waits until a message is in the receive buffer, at most
// `realPause` of real time.
class FastReplyTiming : public ScopedReplyTiming {
public:
    explicit FastReplyTiming(std::chrono::milliseconds realPause = std::chrono::milliseconds(5));
};

} // namespace sim
