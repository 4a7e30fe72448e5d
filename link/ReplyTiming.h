#pragma once

// How long a wait for a reply pauses between its tests and when it gives up. Tests replace the
// values and the pause so that a silent box costs no real time.
struct ReplyTiming {
    unsigned pauseMs = 75;
    unsigned limitMs = 1000;
    void (*pause)(unsigned ms) = nullptr; // null: sleep the calling thread
};

extern ReplyTiming g_replyTiming;

// One pause between two tests of a reply wait: the tests' pause when they set one, else `wait`
// when the caller gives one, else a sleep of the calling thread.
void PauseForReply(void (*wait)(unsigned ms) = nullptr);
