#pragma once

#include <string>
#include <sys/types.h>

namespace bench {

// A JACK server of the benchmark's own (dummy driver), in a child process that logs to a file;
// ended with SIGTERM so that it gives its place in JACK's registry back.
class PrivateJackServer {
public:
    PrivateJackServer(const std::string& name, int period, const std::string& log);
    ~PrivateJackServer();
    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    // The clients that the server's log names late, with how often ("none" when none), and the
    // number of its xrun lines.
    static std::string lateClients(const std::string& log, int& xrunLines);

private:
    pid_t m_pid = -1;
};

} // namespace bench
