#pragma once

#include "tests/e2e/ProgramCopy.h"
#include "tests/support/LineReader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

// How a user may start the program, besides the environment the driver needs.
struct ProgramLaunch {
    std::vector<std::pair<std::string, std::string>> environment; // variables set or replaced
    std::optional<rlim_t> fileSizeLimit; // bytes, soft and hard, as `ulimit -f` or `prlimit --fsize`
    bool unprivileged = false;           // started by root: as "nobody", so that permissions count
    std::string executable;              // a copy or link of zerb20 to start; empty: the built one
    bool errorToGonePipe = false;        // standard error a pipe whose reader has gone (no ErrorOutput)
};

// The user id that a program started with `unprivileged` runs as.
uid_t ProgramUser(const ProgramLaunch& launch);

// The real zerb20 executable in a process of its own, on Qt's offscreen platform, with the
// test-only driver plugin loaded into it by Qt (see driver/ProgramDriver.h): commands go to its
// standard input, the driver's reports come from its standard output, and its standard error is
// kept whole. It dies with the test process and is killed by the destructor if still running.
// Started as another user, it runs from a copy that user may reach (see ProgramCopy).
class DrivenProgram {
public:
    DrivenProgram() = default;
    ~DrivenProgram();
    DrivenProgram(const DrivenProgram&) = delete;
    DrivenProgram& operator=(const DrivenProgram&) = delete;

    // Starts the program; empty on success, else why not.
    std::string Start(const ProgramLaunch& launch = {});
    // After a Start that failed: whether only because the program's user cannot reach a copy of
    // the program here (a temporary folder closed to it, say); a test then skips, saying why.
    bool CannotRunAsProgramUser() const { return m_cannotRunAsProgramUser; }
    void Send(const std::string& command);
    // Waits (at most `limit`) for the report `line` after the last one waited for; true when it came.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds limit);
    // As WaitForLine, for a report that starts with `prefix`: the whole report, or nothing.
    std::optional<std::string> WaitForLineStarting(const std::string& prefix, std::chrono::milliseconds limit);
    // Waits (at most `limit`) until the program has ended: its wait status, or nothing.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);

    // Every report so far, one a line.
    const std::vector<std::string>& Reports() const { return m_fromProgram.Lines(); }
    // The program's process id while it runs, else -1.
    pid_t Pid() const { return m_pid; }
    std::string ReportText() const;
    std::string ErrorOutput() const;

private:
    // The first report after the last one waited for that `wanted` takes.
    std::optional<std::string> WaitForReport(const std::function<bool(const std::string&)>& wanted,
                                             std::chrono::milliseconds limit);

    pid_t m_pid = -1;
    int m_toProgram = -1;
    testsupport::LineReader m_fromProgram;
    std::string m_errorPath;
    std::string m_suppressionsPath;
    std::size_t m_seen = 0;
    std::unique_ptr<ProgramCopy> m_copy;
    bool m_cannotRunAsProgramUser = false;
};

} // namespace e2e
