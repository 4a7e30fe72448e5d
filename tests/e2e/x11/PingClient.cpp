/*
 * Sends numbered _NET_WM_PING messages to one window and times their answers. Each ping's index in
 * m_pings travels in the message, so an answer finds its record directly. The caller's loop drives
 * the timing: it asks NextDue when to wake, calls SendDue, and hands every client message to
 * TakeAnswer. After Stop, Settled and Summarize judge what came back.
 */
#include "tests/e2e/x11/PingClient.h"

#include <algorithm>

namespace x11probe {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

PingClient::PingClient(XcbSession& session)
    : m_session(session), m_protocols(session.Atom("WM_PROTOCOLS")), m_ping(session.Atom("_NET_WM_PING")) {}

void PingClient::Start(xcb_window_t target, Clock::time_point now) {
    m_target = target;
    // Clearing restarts the indexes at 0, so answers to an earlier round no longer match a record.
    m_pings.clear();
    m_sending = true;
    Send(now);
}

std::optional<PingClient::Clock::time_point> PingClient::NextDue() const {
    return m_sending ? std::optional<Clock::time_point>(m_next) : std::nullopt;
}

void PingClient::SendDue(Clock::time_point now) {
    if (m_sending && now >= m_next)
        Send(now);
}

void PingClient::Send(Clock::time_point now) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = m_target;
    message.type = m_protocols;
    message.data.data32[0] = m_ping;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = m_target;
    message.data.data32[3] = kMark;
    // The index is taken before push_back, so it equals this ping's position in m_pings.
    message.data.data32[4] = static_cast<std::uint32_t>(m_pings.size());
    xcb_send_event(m_session.Connection(), 0, m_target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_session.Connection());
    m_pings.push_back({now, std::nullopt});
    m_next = now + kInterval;
}

std::optional<milliseconds> PingClient::TakeAnswer(const xcb_client_message_event_t& message,
                                                    Clock::time_point now) {
    if (message.format != 32 || message.type != m_protocols || message.data.data32[0] != m_ping ||
        message.data.data32[3] != kMark || message.data.data32[2] != m_target)
        return std::nullopt;
    const std::uint32_t index = message.data.data32[4];
    // Indexes that are out of range or already answered are ignored, so a repeated answer is not
    // counted twice.
    if (index >= m_pings.size() || m_pings[index].delay)
        return std::nullopt;
    m_pings[index].delay = duration_cast<milliseconds>(now - m_pings[index].sent);
    return m_pings[index].delay;
}

bool PingClient::Settled(Clock::time_point now, milliseconds limit) const {
    return std::all_of(m_pings.begin(), m_pings.end(),
                       [&](const Ping& ping) { return ping.delay || now - ping.sent >= limit; });
}

PingClient::Summary PingClient::Summarize(Clock::time_point now) const {
    Summary summary;
    summary.sent = m_pings.size();
    for (const Ping& ping : m_pings) {
        // An unanswered ping counts its age so far. Example: an answer after 120 ms and an open
        // ping sent 800 ms ago give longest 800.
        const milliseconds waited = ping.delay.value_or(duration_cast<milliseconds>(now - ping.sent));
        summary.longest = std::max(summary.longest, waited);
        if (ping.delay)
            ++summary.answered;
    }
    return summary;
}

} // namespace x11probe
