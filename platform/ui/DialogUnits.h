#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

// The font every dialog and page is laid out with.
QFont dialogFont();

// Dialog units to pixels for one font: horizontally a quarter of the average character width,
// vertically an eighth of the line spacing, each base rounded up to whole pixels, so layouts follow
// the font actually used (a wider font that stands in makes wider dialogs) and the screen.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font = dialogFont());

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }
    int toPixelsX(int dlu) const;
    int toPixelsY(int dlu) const;
    QPoint toPixels(QPoint dlu) const;
    QSize toPixels(QSize dlu) const;
    QRect toPixels(const QRect& dlu) const;

private:
    int m_baseX;
    int m_baseY;
};

} // namespace ui
