#include "link/ReplyTiming.h"

#include <chrono>
#include <thread>

ReplyTiming g_replyTiming;

void PauseForReply() {
    if (g_replyTiming.pause)
        g_replyTiming.pause(g_replyTiming.pauseMs);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(g_replyTiming.pauseMs));
}
