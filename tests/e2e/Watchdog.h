#pragma once

#include <chrono>

namespace e2e {

// Ends the whole test process with a message when a test runs past its limit: a JACK call
// that never returns (RtMidi spins on a dead server) must fail the run, not stall it. Before
// exiting it kills every simulator process still running.
namespace Watchdog {

inline constexpr int kExitCode = 86;

// Starts (or restarts) the count for `what`; the text is copied.
void Arm(std::chrono::seconds limit, const char* what);
void Disarm();

} // namespace Watchdog

} // namespace e2e
