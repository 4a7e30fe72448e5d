#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace x11probe {

// One connection to the X server of $DISPLAY, its first screen and the atoms the probe speaks.
class XcbSession {
public:
    XcbSession();
    ~XcbSession();
    XcbSession(const XcbSession&) = delete;
    XcbSession& operator=(const XcbSession&) = delete;

    // Empty when connected, else why not.
    const std::string& Error() const { return m_error; }
    xcb_connection_t* Connection() const { return m_connection; }
    xcb_window_t Root() const { return m_screen->root; }
    xcb_screen_t* Screen() const { return m_screen; }
    int FileDescriptor() const { return xcb_get_file_descriptor(m_connection); }

    xcb_atom_t Atom(const char* name);
    // A window's 32-bit list property (WINDOW, CARDINAL, ATOM); empty when it has none.
    std::vector<std::uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    // A window's title: _NET_WM_NAME, else WM_NAME.
    std::string Title(xcb_window_t window);
    // Where the window's inside lies on the screen, or nothing when it is gone.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Rect> Geometry(xcb_window_t window);
    bool Viewable(xcb_window_t window);

private:
    std::string TextProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_error;
};

} // namespace x11probe
