#pragma once

#include "tests/support/PipedChild.h"

#include <string>
#include <unistd.h>

namespace miditest {

// Runs the echo peer as a child process under a JACK client name of this test process's own.
class EchoPeerProcess {
public:
    explicit EchoPeerProcess(const std::string& path)
        : m_client("zerb-echo-" + std::to_string(::getpid())), m_child(path, {m_client}) {}

    bool waitReady() { return m_child.WaitReady(); }
    const std::string& clientName() const { return m_client; }

private:
    std::string m_client;
    testsupport::PipedChild m_child;
};

} // namespace miditest
