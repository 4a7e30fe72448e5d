/*
 * Runs jackd with the dummy driver at 48000 Hz in a forked child whose stdout and stderr go to a
 * truncated log file. The destructor stops that child with SIGTERM and waits for it. lateClients
 * reads that log afterwards to count xrun lines and tally the clients named late.
 */
#include "tests/bench/PrivateJackServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace bench {

PrivateJackServer::PrivateJackServer(const std::string& name, int period, const std::string& log) {
    m_pid = ::fork();
    if (m_pid == 0) {
        // In the child, both output streams are sent to the log so that lateClients later sees
        // everything jackd prints.
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        const std::string frames = std::to_string(period);
        ::execlp("jackd", "jackd", "-n", name.c_str(), "-d", "dummy", "-r", "48000", "-p", frames.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

PrivateJackServer::~PrivateJackServer() {
    // fork returns -1 on failure, so a constructor whose fork failed leaves nothing to signal or
    // wait for.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

std::string PrivateJackServer::lateClients(const std::string& log, int& xrunLines) {
    std::ifstream in(log);
    std::map<std::string, int> late;
    xrunLines = 0;
    const std::string marker = "client = ";
    for (std::string line; std::getline(in, line);) {
        if (line.find("XRun") == std::string::npos)
            continue;
        ++xrunLines;
        const auto at = line.find(marker);
        const auto end = line.find(" was not finished");
        // Example: an XRun line containing "client = synth was not finished" adds one to synth; an
        // XRun line without both markers only raises xrunLines.
        if (at != std::string::npos && end != std::string::npos)
            ++late[line.substr(at + marker.size(), end - at - marker.size())];
    }
    std::string text;
    // std::map iterates clients in name order, so two late ones give text such as "a 2, b 1".
    for (const auto& [client, count] : late)
        text += (text.empty() ? "" : ", ") + client + " " + std::to_string(count);
    return text.empty() ? "none" : text;
}

} // namespace bench
