#pragma once

#include "tests/e2e/Slowdown.h"

#include <cstddef>

namespace e2e {

// AddressSanitizer keeps freed memory resident in its quarantine (up to 256 MB), so there a
// process's resident memory does not tell what it holds; ThreadSanitizer shadows what it holds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryTellsWhatIsHeld = false;
#else
inline constexpr bool kResidentMemoryTellsWhatIsHeld = true;
#endif

constexpr std::size_t ScaledKiB(std::size_t kib) {
    return kib * static_cast<std::size_t>(kSlowdown);
}

} // namespace e2e
