#include "platform/ui/DialogUnits.h"

#include <QFontMetricsF>

#include <cmath>

namespace ui {
namespace {

int wholePixels(qreal pixels) {
    return static_cast<int>(std::ceil(pixels - 0.01));
}

} // namespace

QFont dialogFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    // The average width of the 52 Latin letters and the line spacing, both rounded up to whole pixels:
    // rounded down, a font that stands in for the dialog font gets a dialog narrower or lower than its
    // own texts need, and labels are cut. The small allowance keeps a whole number whole.
    const QFontMetricsF metrics(font);
    const qreal letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = wholePixels(letters / 52);
    m_baseY = wholePixels(std::max(metrics.height(), metrics.lineSpacing()));
}

int DialogUnits::toPixelsX(int dlu) const {
    return dlu * m_baseX / 4;
}

int DialogUnits::toPixelsY(int dlu) const {
    return dlu * m_baseY / 8;
}

QPoint DialogUnits::toPixels(QPoint dlu) const {
    return {toPixelsX(dlu.x()), toPixelsY(dlu.y())};
}

QSize DialogUnits::toPixels(QSize dlu) const {
    return {toPixelsX(dlu.width()), toPixelsY(dlu.height())};
}

QRect DialogUnits::toPixels(const QRect& dlu) const {
    // Left and right edges convert separately so that neighbouring controls keep touching.
    const int left = toPixelsX(dlu.x());
    const int top = toPixelsY(dlu.y());
    const int right = toPixelsX(dlu.x() + dlu.width());
    const int bottom = toPixelsY(dlu.y() + dlu.height());
    return {left, top, right - left, bottom - top};
}

} // namespace ui
