#pragma once

#include "tests/support/LineReader.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// A desktop of the test's own: an X server (Xvfb, on the first free display number), a window
// manager on it and zerb20-x11probe (tests/e2e/x11), which does to a window what the desktop does
// and times the answers. All three die with the test process and are ended by the destructor.
class X11Desktop {
public:
    X11Desktop() = default;
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Why a desktop with this window manager (an executable name: "openbox", "metacity") cannot
    // be started on this machine; empty when it can.
    static std::string Missing(const std::string& windowManager);
    // Starts the server, the manager and the probe, and waits (at most `limit`) until the manager
    // runs. Empty on success, else why not. `home` holds the manager's own files.
    std::string Start(const std::string& windowManager, const std::string& home, std::chrono::milliseconds limit);
    // The DISPLAY of the desktop, ":N".
    const std::string& Display() const { return m_display; }

    // A command to the probe (see zerb20-x11probe --help).
    void Send(const std::string& command);
    // Waits (at most `limit`) for a probe report that starts with `prefix`, after the last one
    // waited for; the whole report, or empty when none came.
    std::string WaitFor(const std::string& prefix, std::chrono::milliseconds limit);
    // The probe's reports, and what the server and the manager wrote.
    std::string ReportText() const;

private:
    std::string StartServer(const std::string& logs, std::chrono::milliseconds limit);

    pid_t m_server = -1;
    pid_t m_manager = -1;
    pid_t m_probe = -1;
    std::string m_display;
    std::string m_logFolder;
    int m_toProbe = -1;
    testsupport::LineReader m_fromProbe;
    std::size_t m_seen = 0;
};

} // namespace e2e
