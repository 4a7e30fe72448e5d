#pragma once

#include "tests/e2e/x11/XcbSession.h"

#include <optional>
#include <string>
#include <sys/types.h>

namespace x11probe {

// The window manager (EWMH) and the windows it manages.
class WindowLookup {
public:
    explicit WindowLookup(XcbSession& session) : m_session(session) {}

    // The running window manager's name, once it has announced itself on the root window.
    std::optional<std::string> WindowManager();
    // The managed top-level window of process `pid` whose title starts with `titleStart`.
    std::optional<xcb_window_t> ClientWindow(pid_t pid, const std::string& titleStart);

private:
    XcbSession& m_session;
};

} // namespace x11probe
