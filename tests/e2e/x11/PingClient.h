#pragma once

#include "tests/e2e/x11/XcbSession.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace x11probe {

// Asks a window whether its program is alive, as window managers do before they offer to kill it:
// a _NET_WM_PING client message every half second. The program answers by sending the message
// back to the root window, where this client listens (structure and substructure events). Our pings
// carry a mark of their own, so the window manager's pings and answers are passed over.
class PingClient {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{500};

    struct Summary {
        std::size_t sent = 0;
        std::size_t answered = 0;
        // The longest answer's delay, or the age of the oldest ping still without an answer.
        std::chrono::milliseconds longest{0};
    };

    explicit PingClient(XcbSession& session);

    // Sends the first ping at once, then one every kInterval until Stop.
    void Start(xcb_window_t target, Clock::time_point now);
    void Stop() { m_sending = false; }
    // When the next ping is due, while pinging.
    std::optional<Clock::time_point> NextDue() const;
    void SendDue(Clock::time_point now);
    // The delay of the answer this message is, if it answers one of our pings.
    std::optional<std::chrono::milliseconds> TakeAnswer(const xcb_client_message_event_t& message,
                                                        Clock::time_point now);
    // Whether every ping has been answered, or has waited `limit` for its answer.
    bool Settled(Clock::time_point now, std::chrono::milliseconds limit) const;
    Summary Summarize(Clock::time_point now) const;

private:
    static constexpr std::uint32_t kMark = 0x5A524250; // "ZRBP"

    struct Ping {
        Clock::time_point sent;
        std::optional<std::chrono::milliseconds> delay;
    };

    void Send(Clock::time_point now);

    XcbSession& m_session;
    xcb_atom_t m_protocols;
    xcb_atom_t m_ping;
    xcb_window_t m_target = XCB_WINDOW_NONE;
    bool m_sending = false;
    Clock::time_point m_next{};
    std::vector<Ping> m_pings;
};

} // namespace x11probe
