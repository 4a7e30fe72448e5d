#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A helper program of the tests (zerb20-sim, the JACK echo peer) in a child process. It quits
// when this object closes its standard input, so a failing test leaves no helper behind.
class PipedChild {
public:
    PipedChild(const std::string& path, const std::vector<std::string>& args);
    ~PipedChild();
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    // True once the program printed "ready" (its ports exist).
    bool WaitReady();
    // Writes one line to the program's standard input.
    bool SendLine(const std::string& line);

private:
    int m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

} // namespace testsupport
