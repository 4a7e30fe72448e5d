/*
 * Sends the window manager a close request stamped with a real server time, in two steps. Ask
 * remembers the target and touches a property on an off-screen window of our own. Take, given the
 * PropertyNotify that comes back, sends _NET_CLOSE_WINDOW with that event's time. One target waits
 * at a time, so a second Ask before Take replaces the first.
 */
#include "tests/e2e/x11/CloseRequest.h"

namespace x11probe {

CloseRequest::CloseRequest(XcbSession& session)
    : m_session(session), m_clock(xcb_generate_id(session.Connection())),
      m_clockProperty(session.Atom("ZERB_PROBE_TIME")) {
    // Values follow the mask's bit order, override-redirect before the event mask.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(session.Connection(), XCB_COPY_FROM_PARENT, m_clock, session.Root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
}

void CloseRequest::Ask(xcb_window_t target) {
    m_target = target;
    // Appending zero bytes leaves the property as it is but still makes the server send a
    // PropertyNotify carrying its time.
    xcb_change_property(m_session.Connection(), XCB_PROP_MODE_APPEND, m_clock, m_clockProperty, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(m_session.Connection());
}

std::optional<xcb_window_t> CloseRequest::Take(const xcb_property_notify_event_t& event) {
    if (event.window != m_clock || event.atom != m_clockProperty || !m_target)
        return std::nullopt;
    const xcb_window_t target = *m_target;
    m_target.reset();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = m_session.Atom("_NET_CLOSE_WINDOW");
    message.data.data32[0] = event.time;
    message.data.data32[1] = 2; // from a pager or taskbar: the user's own request
    // A client message to the root must use these masks to reach the window manager, which selects
    // substructure redirect there.
    xcb_send_event(m_session.Connection(), 0, m_session.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_session.Connection());
    return target;
}

} // namespace x11probe
