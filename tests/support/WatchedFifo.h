#pragma once

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// A named pipe, as a user makes one with mkfifo. Whoever opens it for reading waits until
// something opens it for writing, and reads until that writer closes it: a program that does so
// from its window freezes. The pipe's watchman stands in for the writer once `patience` has passed,
// so that a test of such a freeze fails instead of hanging, and tells whether it had to.
class WatchedFifo {
public:
    WatchedFifo(std::string path, std::chrono::milliseconds patience)
        : m_path(std::move(path)), m_made(::mkfifo(m_path.c_str(), 0666) == 0),
          m_watchman([this, patience] { Watch(patience); }) {}

    ~WatchedFifo() {
        Stop();
        ::unlink(m_path.c_str());
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    const std::string& Path() const { return m_path; }
    bool Made() const { return m_made; }

    // Ends the watch; true when the watchman found a reader waiting on the pipe and freed it.
    bool Stop() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
        if (m_watchman.joinable())
            m_watchman.join();
        return m_freed;
    }

    // True when it is still a pipe (nothing replaced it).
    bool StillAPipe() const {
        struct stat info {};
        return ::lstat(m_path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    void Watch(std::chrono::milliseconds patience) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, patience, [this] { return m_stopped; }))
            return;
        // From here on every reader that comes is freed: an open for writing succeeds only while
        // someone holds the pipe open for reading, and closing it ends that reader's read.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stopped; })) {
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                m_freed = true;
                ::close(writer);
            }
        }
    }

    std::string m_path;
    bool m_made;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false;
    std::atomic<bool> m_freed{false};
    std::thread m_watchman;
};

} // namespace testsupport
