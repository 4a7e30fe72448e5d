#pragma once

#include "tests/support/LineReader.h"

#include <chrono>
#include <string>
#include <sys/types.h>

namespace e2e {

// zerb20-traffic in a process of its own: another JACK client whose output joins every input that
// a given port (the simulator's output) is connected to, and sends there what its commands ask
// (see the tool's usage). It dies with the test process and ends when this object goes.
class TrafficProcess {
public:
    TrafficProcess() = default;
    ~TrafficProcess();
    TrafficProcess(const TrafficProcess&) = delete;
    TrafficProcess& operator=(const TrafficProcess&) = delete;

    // Starts the tool as JACK client `name`, beside `port`, with `idlePorts` unconnected outputs,
    // and waits until its ports exist. Empty on success, else why not.
    std::string Start(const std::string& name, const std::string& port, int idlePorts = 0,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));
    void Send(const std::string& command);
    // Waits (at most `limit`) for a report that starts with `prefix`, after the last one waited
    // for; the whole report, or empty when none came.
    std::string WaitFor(const std::string& prefix, std::chrono::milliseconds limit);
    // Sends `count KIND` and returns the events of that kind sent so far; -1 without an answer.
    long long Count(const std::string& kind, std::chrono::milliseconds limit);
    std::string ReportText() const;

private:
    pid_t m_pid = -1;
    int m_toTool = -1;
    testsupport::LineReader m_fromTool;
    std::size_t m_seen = 0;
};

} // namespace e2e
