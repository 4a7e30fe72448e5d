#pragma once

#include <string>
#include <sys/types.h>

namespace miditest {

// Runs the echo peer as a child process; ending the object closes its input and waits for it.
class EchoPeerProcess {
public:
    explicit EchoPeerProcess(const std::string& path);
    ~EchoPeerProcess();
    EchoPeerProcess(const EchoPeerProcess&) = delete;
    EchoPeerProcess& operator=(const EchoPeerProcess&) = delete;

    bool waitReady();
    const std::string& clientName() const { return m_client; }

private:
    std::string m_client;
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

} // namespace miditest
