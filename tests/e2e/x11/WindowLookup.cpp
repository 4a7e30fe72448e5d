/*
 * Reads the EWMH properties on the root window to find the running window manager and a managed
 * window by process and title. Each call asks the X server again, so the answer reflects the
 * moment of the call.
 */
#include "tests/e2e/x11/WindowLookup.h"

namespace x11probe {

std::optional<std::string> WindowLookup::WindowManager() {
    const xcb_atom_t check = m_session.Atom("_NET_SUPPORTING_WM_CHECK");
    const std::vector<std::uint32_t> windows = m_session.Cardinals(m_session.Root(), check, XCB_ATOM_WINDOW);
    if (windows.empty())
        return std::nullopt;
    // The check window names itself and points at itself while the manager lives.
    if (m_session.Cardinals(windows.front(), check, XCB_ATOM_WINDOW) != std::vector<std::uint32_t>{windows.front()})
        return std::nullopt;
    const std::string name = m_session.Title(windows.front());
    // A manager whose check window has no title counts as not yet announced.
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

std::optional<xcb_window_t> WindowLookup::ClientWindow(pid_t pid, const std::string& titleStart) {
    const xcb_atom_t pidAtom = m_session.Atom("_NET_WM_PID");
    for (const std::uint32_t window :
         m_session.Cardinals(m_session.Root(), m_session.Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        const std::vector<std::uint32_t> owner = m_session.Cardinals(window, pidAtom, XCB_ATOM_CARDINAL);
        // The first window in the manager's list that has exactly one PID equal to pid, a title
        // starting with titleStart (rfind at position 0) and is viewable is returned.
        if (owner.size() == 1 && owner.front() == static_cast<std::uint32_t>(pid) &&
            m_session.Title(window).rfind(titleStart, 0) == 0 && m_session.Viewable(window))
            return window;
    }
    return std::nullopt;
}

} // namespace x11probe
