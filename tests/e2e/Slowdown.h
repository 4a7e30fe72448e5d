#pragma once

#include <chrono>

namespace e2e {

// How much slower a sanitizer build runs: waits that only bound how long something may take
// grow by this factor. Under ThreadSanitizer the program's JACK client also misses cycles of
// the server, so timings that are the point of a test hold only in plain builds.
#if defined(__SANITIZE_THREAD__)
inline constexpr int kSlowdown = 4;
inline constexpr bool kRealTimingHolds = false;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 2;
inline constexpr bool kRealTimingHolds = true;
#else
inline constexpr int kSlowdown = 1;
inline constexpr bool kRealTimingHolds = true;
#endif

template <class Rep, class Period> constexpr auto Scaled(std::chrono::duration<Rep, Period> wait) {
    return wait * kSlowdown;
}

} // namespace e2e
