/*
 * Collects a pipe's output as whole lines. Each ReadFor waits for data, makes one read of up to
 * 4096 bytes and splits off the finished lines, keeping the rest for later calls.
 */
#include "tests/support/LineReader.h"

#include <poll.h>
#include <unistd.h>

namespace testsupport {

LineReader::~LineReader() {
    Close();
}

void LineReader::Adopt(int fd) {
    Close();
    m_fd = fd;
}

void LineReader::Close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void LineReader::ReadFor(std::chrono::milliseconds limit) {
    if (m_fd < 0)
        return;
    pollfd poller{m_fd, POLLIN, 0};
    if (::poll(&poller, 1, static_cast<int>(limit.count())) <= 0)
        return;
    char buffer[4096];
    const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
    // A zero read is end of input and a negative one is an error; either closes the pipe, so
    // IsOpen turns false.
    if (got <= 0) {
        Close();
        return;
    }
    m_partial.append(buffer, static_cast<std::size_t>(got));
    // For example, a partial "ab\ncd" yields the line "ab" and keeps "cd" until its newline comes.
    for (std::size_t end = m_partial.find('\n'); end != std::string::npos; end = m_partial.find('\n')) {
        m_lines.push_back(m_partial.substr(0, end));
        m_partial.erase(0, end + 1);
    }
}

} // namespace testsupport
