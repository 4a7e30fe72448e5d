#pragma once

#include "tests/e2e/x11/XcbSession.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace x11probe {

// A window that another program puts over the page for a moment (a notification, a window moved
// across it): unmanaged (override-redirect), filled by the X server with a colour that no window
// of the program shows. Once it is gone, only the program itself can paint the page again; until
// it does, the screen still shows the colour there.
class CoverWindow {
public:
    explicit CoverWindow(XcbSession& session);
    ~CoverWindow();
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;

    void Show(const XcbSession::Rect& place);
    void Hide();
    // How many pixels inside the covered place show the cover's colour now; nothing (and the
    // reason in Error) when the screen cannot be read.
    std::optional<std::size_t> ColouredPixels();
    std::size_t Area() const { return static_cast<std::size_t>(m_place.width) * m_place.height; }
    const std::string& Error() const { return m_error; }

private:
    XcbSession& m_session;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::uint32_t m_pixel = 0;
    XcbSession::Rect m_place;
    std::string m_error;
};

} // namespace x11probe
