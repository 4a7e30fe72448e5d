#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// zerb20-sim as a process of its own. It dies with the test process (parent-death signal) and
// is killed by the destructor, by Stop and by the watchdog, so no simulator outlives a test.
class SimProcess {
public:
    // Starts the simulator with its JACK client named `name` and the given options, and waits
    // (at most `limit`) until it reports its ports ready. Empty on success, else why not.
    std::string Start(const std::string& name, const std::vector<std::string>& options,
                      std::chrono::milliseconds limit = std::chrono::seconds(10));
    ~SimProcess();

    // Ends the simulator (SIGTERM, then SIGKILL) and reaps it.
    void Stop();
    // Ends the simulator as Stop does and returns the lines it printed after "ready": what
    // --report-requests and --report-memory asked for.
    std::vector<std::string> Finish();
    // Waits (at most `limit`) until the simulator has ended on its own; true when it has.
    bool WaitForExit(std::chrono::milliseconds limit);
    bool Running() const { return m_pid > 0; }
    // What the simulator printed after "ready"; whole once it has ended.
    const std::string& Output() const { return m_output; }

    // Kills every simulator still running; async-signal-safe, for the watchdog.
    static void KillAll();

private:
    bool Reap(std::chrono::milliseconds limit);
    void TakeOutput();

    pid_t m_pid = -1;
    int m_stdout = -1;
    std::string m_output; // printed after "ready"
};

} // namespace e2e
