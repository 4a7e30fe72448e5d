#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// The real zerb20 executable in a process of its own, on Qt's offscreen platform, with the
// test-only driver plugin loaded into it by Qt (see driver/ProgramDriver.h): commands go to its
// standard input, the driver's reports come from its standard output, and its standard error is
// kept whole. It dies with the test process and is killed by the destructor if still running.
class DrivenProgram {
public:
    DrivenProgram() = default;
    ~DrivenProgram();
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    // Starts the program; empty on success, else why not.
    std::string Start();
    void Send(const std::string& command);
    // Waits (at most `limit`) for the report `line` after the last one waited for; true when it came.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);
    // Waits (at most `limit`) until the program has ended: its wait status, or nothing.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    // Every report so far, one a line.
    const std::vector<std::string>& Reports() const { return m_reports; }
    std::string ReportText() const;
    std::string ErrorOutput() const;

private:
    // Takes what the driver reported, waiting at most `limit` for something to come.
    void ReadReports(std::chrono::milliseconds limit);

    pid_t m_pid = -1;
    int m_toProgram = -1;
    int m_fromProgram = -1;
    std::string m_errorPath;
    std::string m_suppressionsPath;
    std::string m_partial;
    std::vector<std::string> m_reports;
    std::size_t m_seen = 0;
};

} // namespace e2e
