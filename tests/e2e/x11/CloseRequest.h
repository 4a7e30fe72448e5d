#pragma once

#include "tests/e2e/x11/XcbSession.h"

#include <optional>

namespace x11probe {

// Asks the window manager to close a window, as a taskbar's or pager's "Close" does: a
// _NET_CLOSE_WINDOW message to the root window, which the manager turns into the window's
// WM_DELETE_WINDOW (and, in most managers, a ping to see whether the program still answers).
// The message carries a real server time, which managers want for their ping: it is taken from
// a property change on a window of our own.
class CloseRequest {
public:
    explicit CloseRequest(XcbSession& session);

    // Asks for the server time; the request goes out once Take has seen it.
    void Ask(xcb_window_t target);
    // Takes a PropertyNotify; the window the request went out for, if this event sent it.
    std::optional<xcb_window_t> Take(const xcb_property_notify_event_t& event);

private:
    XcbSession& m_session;
    xcb_window_t m_clock;
    xcb_atom_t m_clockProperty;
    std::optional<xcb_window_t> m_target;
};

} // namespace x11probe
