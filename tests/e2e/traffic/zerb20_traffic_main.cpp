// zerb20-traffic: another JACK client on the program's input port, beside the box simulator. It
// sends what real inputs carry besides the box's replies (clock, active sensing, control changes,
// other devices' SysEx, invalid short messages) at a rate or in bursts, as commands on standard
// input ask, and reports on standard output. See kUsage.

#include "tests/e2e/traffic/TrafficClient.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The usage text is printed to standard error whenever the arguments are wrong, and main then
// exits with 2.
constexpr const char* kUsage =
    "usage: zerb20-traffic --name NAME [--beside PORT] [--idle-ports N]\n"
    "  Opens the JACK client NAME with the MIDI output NAME:out (and N unconnected outputs\n"
    "  NAME:idle-1 ...); with --beside, connects NAME:out to every input that PORT is connected\n"
    "  to, now and whenever those connections change, and reports \"joined INPUT\".\n"
    "Commands, one a line on standard input:\n"
    "  start KIND RATE        KIND without end, RATE events a second\n"
    "  send KIND COUNT RATE   COUNT events of KIND, RATE a second (0: as fast as the port takes them)\n"
    "  stop KIND              reports \"stopped KIND N\", N the events of KIND sent in all\n"
    "  count KIND             reports \"count KIND N\"\n"
    "  KIND: clock sensing cc identity cut invalid-short huge\n"
    "Reports \"ready\" once its ports exist, \"started KIND\" once the first event of a start or\n"
    "send went out and \"sent KIND N\" once a send is done. Ends when standard input closes.\n";

// Set by the signal handler and read by the main loop, so SIGINT or SIGTERM ends the program at
// the loop's next turn.
std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

// std::endl flushes, so a test reading standard output through a pipe sees each report as soon as
// it is said.
void Say(const std::string& line) {
    std::cout << line << std::endl;
}

// Per kind, the reports a start or send still owes: awaitingStart until the client's sent count
// passes sentBefore, and awaitingEnd, for send only, until the kind stops running.
struct Watch {
    bool awaitingStart = false;
    bool awaitingEnd = false;
    std::uint64_t sentBefore = 0;
};

class Commands {
public:
    explicit Commands(traffic::TrafficClient& client) : m_client(client) {}

    void Run(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        std::string kindName;
        words >> verb >> kindName;
        // The kind is looked up before the verb is checked, so a line whose second word names no
        // kind gets this error whatever its verb.
        const std::optional<traffic::Kind> kind = traffic::KindNamed(kindName);
        if (!kind) {
            Say("error unknown kind or command: " + line);
            return;
        }
        Watch& watch = m_watches[static_cast<std::size_t>(*kind)];
        if (verb == "start" || verb == "send") {
            // For start, which reads no count, -1 stays as the count. For send, a parsed count of
            // 0 is refused below, as is a negative rate; a number that cannot be read leaves words
            // failed.
            long long count = -1;
            double perSecond = 0;
            if (verb == "send")
                words >> count;
            words >> perSecond;
            if (!words || count == 0 || perSecond < 0) {
                Say("error bad numbers: " + line);
                return;
            }
            // sentBefore is the total so far, so "started" waits for a new event. Example: with 40
            // clock events already sent, "send clock 100 0" reports started once Sent reaches 41,
            // then "sent clock 140" once the kind stops running, since Sent counts all events of
            // the kind.
            watch = {true, verb == "send", m_client.Sent(*kind)};
            m_client.Start(*kind, count, perSecond);
        } else if (verb == "stop") {
            m_client.Stop(*kind);
            // Clearing the watch drops any report still owed, so a stopped send never reports
            // "sent".
            watch = {};
            Say("stopped " + kindName + " " + std::to_string(m_client.Sent(*kind)));
        } else if (verb == "count") {
            Say("count " + kindName + " " + std::to_string(m_client.Sent(*kind)));
        } else {
            Say("error unknown command: " + line);
        }
    }

    // Reports what the process callback has done since the last look.
    void Look() {
        for (std::size_t k = 0; k < m_watches.size(); ++k) {
            const auto kind = static_cast<traffic::Kind>(k);
            Watch& watch = m_watches[k];
            if (watch.awaitingStart && m_client.Sent(kind) > watch.sentBefore) {
                watch.awaitingStart = false;
                Say(std::string("started ") + traffic::NameOf(kind));
            }
            // Requiring awaitingStart to be false keeps "started" ahead of "sent" for one send,
            // even when both conditions turn true in the same look.
            if (watch.awaitingEnd && !watch.awaitingStart && !m_client.Running(kind)) {
                watch.awaitingEnd = false;
                Say(std::string("sent ") + traffic::NameOf(kind) + " " + std::to_string(m_client.Sent(kind)));
            }
        }
    }

private:
    traffic::TrafficClient& m_client;
    std::array<Watch, traffic::kKinds> m_watches{};
};

} // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string beside;
    int idlePorts = 0;
    // Options come in name-value pairs; an unknown option clears name so that the usage check
    // below fails.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--name")
            name = argv[i + 1];
        else if (option == "--beside")
            beside = argv[i + 1];
        else if (option == "--idle-ports")
            idlePorts = std::atoi(argv[i + 1]);
        else
            name.clear();
    }
    // An even argc means the last option has no value.
    if (name.empty() || argc % 2 == 0) {
        std::cerr << kUsage;
        return 2;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // With SIGPIPE ignored, writing to a closed standard output fails instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    traffic::TrafficClient client(name, idlePorts);
    if (client.Failed()) {
        std::cerr << "zerb20-traffic: cannot open the JACK client " << name << "\n";
        return 1;
    }
    Say("ready");
    Commands commands(client);
    std::string pending;
    while (!g_stop) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // The callback's progress is looked at every few milliseconds; commands come at once.
        const int ready = ::poll(&input, 1, 5);
        if (ready > 0) {
            char chunk[4096];
            // A read of 0 means standard input closed, which ends the program, as does a failed
            // read.
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0)
                break;
            // Text after the last newline stays in pending until the rest of its line arrives.
            pending.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                commands.Run(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        // Runs on every turn, also when poll timed out, so reports follow the callback's progress
        // within a few milliseconds.
        commands.Look();
        // Only with --beside: each input the client reports having joined is announced.
        if (!beside.empty() && client.ConnectionsChanged())
            for (const std::string& input : client.JoinBeside(beside))
                Say("joined " + input);
    }
    return 0;
}
