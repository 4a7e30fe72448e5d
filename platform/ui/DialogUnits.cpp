#include "platform/ui/DialogUnits.h"

#include <QFontMetrics>

namespace ui {

QFont dialogFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The classic average: the width of the 52 Latin letters over 26, halved and rounded.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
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
