#pragma once

#include <string>
#include <vector>

namespace sim {

// zerb20-sim in a child process for end-to-end tests. It quits when this object closes its
// standard input, so a failing test leaves no simulator behind.
class SimProcess {
public:
    SimProcess(const std::string& path, const std::vector<std::string>& args);
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // True once the simulator printed "ready" (its ports exist).
    bool WaitReady();

private:
    int m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

} // namespace sim
