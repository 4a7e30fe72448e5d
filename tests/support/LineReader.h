#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// The lines a child process writes into a pipe, gathered as they come. Owns the pipe's read end.
class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    void Adopt(int fd);
    // False once the writer has closed the pipe (or before a pipe was adopted).
    bool IsOpen() const { return m_fd >= 0; }
    // Takes what has come, waiting at most `limit` for something to come.
    void ReadFor(std::chrono::milliseconds limit);
    // Every whole line so far, without its newline.
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    void Close();

    int m_fd = -1;
    std::string m_partial;
    std::vector<std::string> m_lines;
};

} // namespace testsupport
