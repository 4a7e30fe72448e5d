/*
 * Wraps one xcb connection and the screen that DISPLAY names, with blocking helpers that each send
 * a request, wait for its reply and free it. When the constructor fails, Error is set and m_screen
 * stays null, so callers check Error before Root or Screen. Property reads return empty values for
 * a missing window, property or wrong format rather than failing.
 */
#include "tests/e2e/x11/XcbSession.h"

#include <cstdlib>
#include <cstring>

namespace x11probe {

XcbSession::XcbSession() {
    int screenNumber = 0;
    // With a null display name xcb reads DISPLAY and sets screenNumber from it, for example 1 for
    // ":0.1".
    m_connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_connection) != 0) {
        const char* display = std::getenv("DISPLAY");
        m_error = std::string("cannot connect to the X server ") + (display ? display : "(DISPLAY unset)");
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    // The loop also stops when screens run out, and this catches that case.
    if (screens.rem == 0) {
        m_error = "the X server has no screen " + std::to_string(screenNumber);
        return;
    }
    m_screen = screens.data;
}

XcbSession::~XcbSession() {
    // xcb_connect returns a connection object even when connecting fails, so it is disconnected in
    // both cases.
    xcb_disconnect(m_connection);
}

xcb_atom_t XcbSession::Atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::vector<std::uint32_t> XcbSession::Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    // The length is in 32-bit units, so at most 4096 values are read.
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, so dividing by 4 gives the count of 32-bit items.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::string XcbSession::TextProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    // Reads at most 1024 32-bit units, so a title is cut off at 4096 bytes.
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    std::string text;
    if (reply != nullptr && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

std::string XcbSession::Title(xcb_window_t window) {
    const std::string title = TextProperty(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
    // A missing or empty _NET_WM_NAME falls back to the older Latin-1 WM_NAME.
    return title.empty() ? TextProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
}

std::optional<XcbSession::Rect> XcbSession::Geometry(xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, Root(), 0, 0), nullptr);
    std::optional<Rect> rect;
    // Both replies are needed; if either fails, the window is taken as gone.
    if (geometry != nullptr && place != nullptr)
        rect = Rect{place->dst_x, place->dst_y, geometry->width, geometry->height};
    std::free(geometry);
    std::free(place);
    return rect;
}

bool XcbSession::Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

} // namespace x11probe
