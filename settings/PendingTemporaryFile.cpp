#include "settings/PendingTemporaryFile.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// A handler may run on any thread, even in the middle of RememberTemporaryFile on this one: the
// name is read only in state kReady, and it is not written while a handler removes the file.
enum State : int { kNone, kWriting, kReady, kRemoving };

std::atomic<int> g_state{kNone};
char g_path[PATH_MAX];

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only use lock-free atomics");

} // namespace

void RememberTemporaryFile(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    int expected = kNone;
    if (length >= sizeof g_path || !g_state.compare_exchange_strong(expected, kWriting))
        return;
    std::memcpy(g_path, path, length + 1);
    g_state.store(kReady, std::memory_order_release);
}

void ForgetTemporaryFile() noexcept {
    int expected = kReady;
    g_state.compare_exchange_strong(expected, kNone);
}

void RemoveTemporaryFileNow() noexcept {
    int expected = kReady;
    if (!g_state.compare_exchange_strong(expected, kRemoving, std::memory_order_acquire))
        return;
    unlink(g_path);
    g_state.store(kNone);
}
