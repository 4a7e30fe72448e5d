/*
 * Checks the conversion from dialog units to pixels. A horizontal unit is a quarter of the font's
 * average character width, and a vertical unit is an eighth of its line height; both base values
 * come from the font and are rounded up.
 */
#include "platform/ui/DialogUnits.h"

#include <QFontMetricsF>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(DialogUnits, BaseUnitsAreTheFontsAverageWidthAndLineSpacingRoundedUp) {
    QFont font = ui::dialogFont();
    // For each pixel size, the base width must lie less than one pixel above the average advance
    // of the 52 letters. The base height must lie less than one pixel above the larger of height
    // and line spacing, so neither base is rounded down.
    for (int pixels : {9, 10, 11, 12, 13, 14, 15, 17, 20}) {
        font.setPixelSize(pixels);
        const ui::DialogUnits units(font);
        const QFontMetricsF metrics(font);
        const qreal average = metrics.horizontalAdvance(
                                  QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                              52;
        const qreal line = std::max(metrics.height(), metrics.lineSpacing());
        EXPECT_GE(units.baseX(), average - 0.01) << pixels;
        EXPECT_LT(units.baseX(), average + 1) << pixels;
        EXPECT_GE(units.baseY(), line - 0.01) << pixels;
        EXPECT_LT(units.baseY(), line + 1) << pixels;
    }
}

TEST(DialogUnits, ConvertsQuarterCharactersAndEighthLines) {
    const ui::DialogUnits units;
    // 4 units make one base width and 8 make one base height, so 400 horizontal units give 100
    // base widths.
    EXPECT_EQ(units.toPixelsX(4), units.baseX());
    EXPECT_EQ(units.toPixelsY(8), units.baseY());
    EXPECT_EQ(units.toPixelsX(400), 100 * units.baseX());
    EXPECT_EQ(units.toPixels(QSize(40, 80)), QSize(10 * units.baseX(), 10 * units.baseY()));
}

TEST(DialogUnits, NeighbouringRectanglesStillTouch) {
    const ui::DialogUnits units;
    for (int x = 0; x < 60; x += 7) {
        // QRect::right() is left + width - 1, so touching rectangles need right() + 1 == left().
        // Stepping x by 7 tries many start positions against the rounding.
        const QRect left = units.toPixels(QRect(x, 3, 13, 5));
        const QRect right = units.toPixels(QRect(x + 13, 3, 9, 5));
        EXPECT_EQ(left.right() + 1, right.left()) << "at dialog unit " << x;
    }
}

TEST(DialogUnits, LargerFontGivesLargerDialogs) {
    QFont big = ui::dialogFont();
    big.setPointSize(16);
    EXPECT_GT(ui::DialogUnits(big).toPixelsX(100), ui::DialogUnits().toPixelsX(100));
    EXPECT_GT(ui::DialogUnits(big).toPixelsY(100), ui::DialogUnits().toPixelsY(100));
}

} // namespace
