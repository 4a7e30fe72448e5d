/*
 * Cuts a source strip into equal-width images and serves one of them as an icon. TabImageStrip
 * draws the strip once per device pixel ratio and background colour, masks out the transparent
 * colour, slices the result and caches the slices under that pair. TabImageEngine derives the
 * ratio from the requested size and always asks on the palette's window colour. A clone shares its
 * strip, so every copy of an icon uses one cache.
 */
#include "platform/ui/TabImageEngine.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace ui {
namespace {

QColor tabColor() {
    return QApplication::palette().color(QPalette::Window);
}

} // namespace

TabImageStrip::TabImageStrip(ImageStripSource source, int imageWidth, const QColor& transparent)
    : m_source(std::move(source)), m_imageWidth(imageWidth), m_transparent(transparent) {}

const std::vector<QPixmap>& TabImageStrip::images(qreal devicePixelRatio, const QColor& background) {
    auto& drawn = m_drawn[{devicePixelRatio, background.rgba()}];
    // An empty entry counts as not yet drawn, so a source that yields no whole image is asked
    // again on every call.
    if (!drawn.empty() || m_imageWidth <= 0 || !m_source)
        return drawn;
    const QPixmap strip = m_source(devicePixelRatio, background);
    QPixmap masked = strip;
    masked.setMask(strip.createMaskFromColor(m_transparent, Qt::MaskInColor));
    // An image width of 16 at ratio 1.5 gives 24 device pixels, so a 100-pixel strip yields four
    // images and drops its last 4 pixels.
    const int width = qRound(m_imageWidth * strip.devicePixelRatio());
    for (int x = 0; width > 0 && x + width <= strip.width(); x += width) {
        QPixmap image = masked.copy(x, 0, width, strip.height());
        image.setDevicePixelRatio(strip.devicePixelRatio());
        drawn.push_back(image);
    }
    return drawn;
}

int TabImageStrip::count() {
    return static_cast<int>(images(1, tabColor()).size());
}

QSize TabImageStrip::imageSize() {
    const auto& atOne = images(1, tabColor());
    return atOne.empty() ? QSize() : atOne.front().size();
}

QPixmap TabImageStrip::image(int index, qreal devicePixelRatio, const QColor& background) {
    const auto& drawn = images(devicePixelRatio, background);
    return index >= 0 && index < static_cast<int>(drawn.size()) ? drawn[index] : QPixmap();
}

TabImageEngine::TabImageEngine(std::shared_ptr<TabImageStrip> strip, int index)
    : m_strip(std::move(strip)), m_index(index) {}

QPixmap TabImageEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    const QSize layout = m_strip->imageSize();
    if (layout.isEmpty() || size.isEmpty())
        return {};
    // Asked for in device pixels: their ratio to the layout's pixels is the screen's.
    const qreal ratio = std::max(qreal(1), qreal(size.height()) / layout.height());
    // A 24-pixel request for a 16-pixel-high image draws at ratio 1.5; smaller requests draw at
    // ratio 1.
    QPixmap image = m_strip->image(m_index, ratio, tabColor());
    image.setDevicePixelRatio(1);
    if (mode == QIcon::Disabled) {
        QStyleOption option;
        option.palette = QApplication::palette();
        image = QApplication::style()->generatedIconPixmap(mode, image, &option);
    }
    return image;
}

void TabImageEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // Without a paint device, the rectangle is taken as device pixels.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state));
}

QSize TabImageEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return m_strip->imageSize().scaled(size, Qt::KeepAspectRatio);
}

QIconEngine* TabImageEngine::clone() const {
    return new TabImageEngine(m_strip, m_index);
}

} // namespace ui
