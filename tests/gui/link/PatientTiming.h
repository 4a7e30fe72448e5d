#pragma once

#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <chrono>

namespace linktest {

// The link's real 75/1000 ms timing on the loopback box, but a pause ends when the reply is in; a
// reply the link missed costs its whole wait.
struct PatientTiming : sim::ScopedReplyTiming {
    explicit PatientTiming(sim::LoopbackBox& box)
        : sim::ScopedReplyTiming(75, 1000, [&box] {
              box.AwaitAnswers();
              sim::WaitForMessage(std::chrono::milliseconds(250));
          }) {}
};

} // namespace linktest
