/*
 * Draws a picture that a PictureSource callback supplies, asking the callback again only when the
 * size, device pixel ratio or background colour it would be drawn for differs from the last
 * request. shownPixmap keeps that cache in mutable members, so a const caller can refresh it, and
 * paintEvent centres the result in the contents rectangle.
 */
#include "platform/ui/PictureControl.h"

#include <QPainter>

#include <algorithm>

namespace ui {

PictureControl::PictureControl(PictureSource source, bool icon, QWidget* parent)
    : QFrame(parent), m_source(source), m_icon(icon) {}

PictureRequest PictureControl::request() const {
    QSize size = contentsRect().size();
    if (m_icon) {
        // Example: an icon control with a 50×20 contents rectangle asks for 20×20, and one of
        // 100×80 asks for 32×32.
        const int side = std::min({32, size.width(), size.height()});
        size = QSize(side, side);
    }
    // expandedTo keeps the request at least 1×1, so a collapsed control never asks the source for
    // an empty size.
    return {size.expandedTo(QSize(1, 1)), devicePixelRatioF(), palette().color(backgroundRole())};
}

QPixmap PictureControl::shownPixmap() const {
    if (!m_source)
        return {};
    const PictureRequest now = request();
    if (m_pixmap.isNull() || now.size != m_drawn.size || now.devicePixelRatio != m_drawn.devicePixelRatio ||
        now.background != m_drawn.background) {
        m_pixmap = m_source(now);
        m_drawn = now;
    }
    return m_pixmap;
}

void PictureControl::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QPixmap pixmap = shownPixmap();
    if (pixmap.isNull())
        return;
    // The device-independent size places the pixmap in logical pixels, so one drawn at a ratio of
    // 2 takes the same room as one drawn at 1.
    QRect place(QPoint(0, 0), pixmap.deviceIndependentSize().toSize());
    place.moveCenter(contentsRect().center());
    QPainter(this).drawPixmap(place.topLeft(), pixmap);
}

} // namespace ui
