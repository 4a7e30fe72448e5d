/*
 * Holds the reply-wait timing and makes one pause, using the tests' pause hook first, then the
 * caller's wait, else a sleep.
 */
#include "link/ReplyTiming.h"

#include <chrono>
#include <thread>

ReplyTiming g_replyTiming;

void PauseForReply(void (*wait)(unsigned ms)) {
    if (g_replyTiming.pause)
        g_replyTiming.pause(g_replyTiming.pauseMs);
    else if (wait)
        wait(g_replyTiming.pauseMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(g_replyTiming.pauseMs));
}
