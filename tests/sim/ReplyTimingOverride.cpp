#include "tests/sim/ReplyTimingOverride.h"

#include "link/ReceiveBuffer.h"
#include "tests/sim/SimulatedBox.h"

#include <thread>

namespace sim {

std::function<void()> ScopedReplyTiming::s_pause;
std::atomic<int> ScopedReplyTiming::s_pauses{0};
int ScopedReplyTiming::s_active = 0;

ScopedReplyTiming::ScopedReplyTiming(unsigned pauseMs, unsigned limitMs, std::function<void()> pause)
    : m_previous(g_replyTiming), m_previousPause(std::move(s_pause)), m_startCount(s_pauses.load()) {
    s_pause = std::move(pause);
    ++s_active;
    g_replyTiming = ReplyTiming{pauseMs, limitMs, &ScopedReplyTiming::Pause};
}

ScopedReplyTiming::~ScopedReplyTiming() {
    g_replyTiming = m_previous;
    s_pause = std::move(m_previousPause);
    --s_active;
}

void ScopedReplyTiming::Pause(unsigned) {
    ++s_pauses;
    SimulatedBox::DeliverAllGated();
    if (s_pause)
        s_pause();
}

void WaitForMessage(std::chrono::milliseconds limit) {
    // What an in-process box owes by now is delivered when this returns; only answers due later
    // (a late reply, wire time, a box in another process) are waited for.
    SimulatedBox::SettleAllGated();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        {
            std::lock_guard guard(g_rxBusy);
            if (!g_rxBuffer.empty())
                return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

FastReplyTiming::FastReplyTiming(std::chrono::milliseconds realPause)
    : ScopedReplyTiming(75, 1000, [realPause] { WaitForMessage(realPause); }) {}

} // namespace sim
