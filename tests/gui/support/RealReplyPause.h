#pragma once

#include "link/ReplyTiming.h"

namespace ui::testing {

// The link's own pause between the tests of a reply wait, shortened: what the program does while
// it waits for the box runs for real, without costing seconds.
class RealReplyPause {
public:
    explicit RealReplyPause(unsigned pauseMs = 5) : m_previous(g_replyTiming) {
        g_replyTiming = ReplyTiming{pauseMs, 1000, nullptr};
    }
    ~RealReplyPause() { g_replyTiming = m_previous; }
    RealReplyPause(const RealReplyPause&) = delete;
    RealReplyPause& operator=(const RealReplyPause&) = delete;

private:
    ReplyTiming m_previous;
};

} // namespace ui::testing
