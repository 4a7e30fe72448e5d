#pragma once

#include "tests/support/LineReader.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tryout {

// A shell into which text is pasted as a person pastes it into a terminal: bash reads its commands
// from standard input, so a program that a command starts in the foreground reads what is pasted
// after it, and the jobs it starts in the background keep running. Standard output and standard
// error come back as one stream of lines. Every process the shell starts carries a mark in its
// environment, by which the destructor ends them all, also those that left the shell's process
// group (jackd starts a session of its own); a guardian process does the same if this process dies.
class PastedShell {
public:
    PastedShell() = default;
    ~PastedShell();
    PastedShell(const PastedShell&) = delete;
    PastedShell& operator=(const PastedShell&) = delete;

    // Starts bash in `folder` with `environment` ("NAME=value" entries); empty on success, else why not.
    std::string Start(const std::string& folder, const std::vector<std::string>& environment);
    void Paste(const std::string& text);
    // Ends the pasting: the shell reads the end of its input once its foreground command is done.
    void EndInput();

    // Waits (at most `limit`) for a line that starts with `prefix`, after the last line found;
    // the whole line when it came.
    std::optional<std::string> WaitForLine(const std::string& prefix, std::chrono::milliseconds limit);
    // Where the search for the next line starts.
    std::size_t Mark() const { return m_seen; }
    // The lines from `mark` up to where the search has come that start with `prefix`.
    std::vector<std::string> LinesSince(std::size_t mark, const std::string& prefix) const;
    // Waits (at most `limit`) until the shell has ended: its wait status, or nothing.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // The last `count` lines of the shell's own and its programs' words, for a failure's message.
    std::string Tail(std::size_t count = 60) const;

private:
    void EndProcesses();

    std::string m_mark;
    pid_t m_pid = -1;
    pid_t m_guardian = -1;
    int m_toGuardian = -1;
    int m_toShell = -1;
    testsupport::LineReader m_fromShell;
    std::size_t m_seen = 0;
};

} // namespace tryout
