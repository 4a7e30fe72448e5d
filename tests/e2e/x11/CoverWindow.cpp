/*
 * Puts an unmanaged, magenta-filled window over a given place on the screen and counts how many
 * screen pixels there still show magenta. Show sets both the window and the place that Area and
 * ColouredPixels use, so it must come before them. Hide only unmaps the window, so the count then
 * shows how much of the magenta the program below has not yet repainted.
 */
#include "tests/e2e/x11/CoverWindow.h"

#include <cstdlib>

namespace x11probe {

CoverWindow::CoverWindow(XcbSession& session) : m_session(session) {
    xcb_connection_t* connection = session.Connection();
    // Magenta: no theme colour of the program's pages.
    xcb_alloc_color_reply_t* colour = xcb_alloc_color_reply(
        connection, xcb_alloc_color(connection, session.Screen()->default_colormap, 0xFFFF, 0, 0xFFFF), nullptr);
    // If the colormap gives no answer, the pixel falls back to the plain 24-bit value for full red
    // and blue.
    m_pixel = colour ? colour->pixel : 0xFF00FF;
    std::free(colour);
}

CoverWindow::~CoverWindow() {
    if (m_window != XCB_WINDOW_NONE)
        xcb_destroy_window(m_session.Connection(), m_window);
    xcb_flush(m_session.Connection());
}

void CoverWindow::Show(const XcbSession::Rect& place) {
    xcb_connection_t* connection = m_session.Connection();
    // Only one cover exists at a time; a new Show replaces the old window.
    if (m_window != XCB_WINDOW_NONE)
        xcb_destroy_window(connection, m_window);
    m_place = place;
    m_window = xcb_generate_id(connection);
    // Values follow the mask's bit order: the background pixel first, then override-redirect set
    // to 1.
    const std::uint32_t values[] = {m_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, m_session.Root(),
                      static_cast<std::int16_t>(place.x), static_cast<std::int16_t>(place.y),
                      static_cast<std::uint16_t>(place.width), static_cast<std::uint16_t>(place.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, m_window);
    xcb_flush(connection);
}

void CoverWindow::Hide() {
    if (m_window != XCB_WINDOW_NONE)
        xcb_unmap_window(m_session.Connection(), m_window);
    xcb_flush(m_session.Connection());
}

std::optional<std::size_t> CoverWindow::ColouredPixels() {
    xcb_connection_t* connection = m_session.Connection();
    // The root window's image includes every window mapped there, so this reads what the screen
    // shows at the place.
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_session.Root(), static_cast<std::int16_t>(m_place.x),
                      static_cast<std::int16_t>(m_place.y), static_cast<std::uint16_t>(m_place.width),
                      static_cast<std::uint16_t>(m_place.height), ~0u),
        nullptr);
    if (image == nullptr) {
        m_error = "the screen cannot be read there";
        return std::nullopt;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    std::optional<std::size_t> coloured;
    const int length = xcb_get_image_data_length(image);
    // Only 32-bit little-endian pixels of depth 24 are counted. For a 10 by 10 place the data must
    // be exactly 400 bytes.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || image->depth != 24 ||
        static_cast<std::size_t>(length) != Area() * 4) {
        m_error = "the screen's pixels are not 32-bit (depth " + std::to_string(image->depth) + ")";
    } else {
        const std::uint8_t* bytes = xcb_get_image_data(image);
        std::size_t count = 0;
        for (int i = 0; i < length; i += 4) {
            // Bytes come blue, green, red, then one unused byte; for magenta, FF 00 FF gives
            // 0xFF00FF, which is compared with the low 24 bits of m_pixel.
            const std::uint32_t pixel = bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16);
            if (pixel == (m_pixel & 0xFFFFFF))
                ++count;
        }
        coloured = count;
    }
    std::free(image);
    return coloured;
}

} // namespace x11probe
