/*
 * Runs a helper program with pipes on its standard input and output. The constructor forks and
 * execs it, WaitReady reads its output up to the first line, and SendLine writes commands. The
 * destructor closes both pipes, waits for the program to quit and kills it when it does not.
 */
#include "tests/support/PipedChild.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace testsupport {

PipedChild::PipedChild(const std::string& path, const std::vector<std::string>& args) {
    int toChild[2];
    int fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
        return;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    m_pid = ::fork();
    // The child's exit status 127 marks a failed execv.
    if (m_pid == 0) {
        ::dup2(toChild[0], STDIN_FILENO);
        ::dup2(fromChild[1], STDOUT_FILENO);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    m_toChild = toChild[1];
    m_fromChild = fromChild[0];
}

PipedChild::~PipedChild() {
    if (m_toChild >= 0)
        ::close(m_toChild);
    if (m_fromChild >= 0)
        ::close(m_fromChild);
    if (m_pid <= 0)
        return;
    // Closing the pipes came first, so the program sees the end of its input. It gets 50 polls 100
    // ms apart, about 5 s, before it is killed and reaped.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

bool PipedChild::SendLine(const std::string& line) {
    if (m_toChild < 0)
        return false;
    const std::string text = line + "\n";
    std::size_t done = 0;
    // A pipe write may take only part of the text, so the loop goes on from where it stopped. A
    // failed or zero write returns false.
    while (done < text.size()) {
        const ssize_t written = ::write(m_toChild, text.data() + done, text.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool PipedChild::WaitReady() {
    if (m_pid <= 0)
        return false;
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        pollfd fd{m_fromChild, POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0)
            continue;
        char c = 0;
        // Reads one byte at a time, so nothing after the first newline is taken from the pipe. End
        // of input or an error returns false.
        if (::read(m_fromChild, &c, 1) != 1)
            return false;
        if (c == '\n')
            return line == "ready";
        line += c;
    }
    return false;
}

} // namespace testsupport
