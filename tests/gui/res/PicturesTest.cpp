/*
 * Checks the drawn pictures. The tab icon strip must hold kTabImageCount images side by side, each
 * with enough drawn pixels and enough pixels left in the transparent key colour. Pictures asked
 * for at a size must come back at that size and with something drawn. kKey is the magenta that
 * marks transparent pixels, and countPixels counts either the keyed or the unkeyed pixels of a
 * rectangle.
 */
#include "res/Pictures.h"

#include <gtest/gtest.h>

namespace {

const QColor kKey(255, 0, 255);

// QRect's right() and bottom() are inclusive, hence <=. Comparing the match result with key lets
// one loop count either set of pixels.
int countPixels(const QImage& image, const QRect& area, bool key) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixelColor(x, y) == kKey) == key;
    return n;
}

TEST(Pictures, TabStripHoldsFourDrawnImagesOnTheTransparentKey) {
    const QImage strip = res::TabIconsImage(1, QColor(0xef, 0xef, 0xef));
    ASSERT_EQ(strip.width(), res::kTabImageWidth * res::kTabImageCount);
    for (int image = 0; image < res::kTabImageCount; ++image) {
        const QRect area(image * res::kTabImageWidth, 0, res::kTabImageWidth, strip.height());
        const int drawn = countPixels(strip, area, false);
        // More than an eighth of each image's area must be art, and more than an eighth must stay
        // keyed.
        EXPECT_GT(drawn, area.width() * area.height() / 8) << "image " << image << " has art";
        EXPECT_GT(countPixels(strip, area, true), area.width() * area.height() / 8)
            << "image " << image << " leaves the background transparent";
    }
    EXPECT_EQ(strip.pixelColor(0, 0), kKey);
}

TEST(Pictures, DrawnAtTheSizeAskedFor) {
    for (QSize size : {QSize(477, 408), QSize(318, 251), QSize(50, 30)}) {
        const QPixmap picture = res::DisconnectedPicture({size, 1, Qt::white});
        EXPECT_EQ(picture.size(), size);
        const QImage image = picture.toImage();
        EXPECT_NE(image.pixelColor(size.width() / 2, size.height() / 4), image.pixelColor(0, 0))
            << "the box is drawn";
    }
    // Asked for 20x30, the pedal icon comes back square at 20x20.
    EXPECT_EQ(res::PedalIcon({QSize(20, 30), 1, Qt::white}).size(), QSize(20, 20));
    EXPECT_EQ(res::ProgramIcon({QSize(48, 48), 1, Qt::white}).size(), QSize(48, 48));
    // The corner of the program icon stays fully transparent, while a point near the top middle is
    // opaque.
    EXPECT_EQ(res::ProgramIconImage(64).pixelColor(0, 0).alpha(), 0) << "corners stay clear";
    EXPECT_EQ(res::ProgramIconImage(64).pixelColor(32, 8).alpha(), 255);
    EXPECT_GE(res::ProgramIconSet().availableSizes().size(), 5);
}

} // namespace
