/*
 * Turns dark art light on dark backgrounds: each visible pixel's HSL lightness is inverted, while
 * hue, saturation and alpha are kept. Light backgrounds leave the image untouched.
 */
#include "res/PictureTones.h"

namespace res {

void FitToBackground(QImage& art, const QColor& background) {
    if (background.lightnessF() >= 0.5)
        return;
    art.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const QColor pixel = art.pixelColor(x, y);
            if (pixel.alpha() == 0)
                continue;
            float hue = 0, saturation = 0, lightness = 0, alpha = 0;
            pixel.getHslF(&hue, &saturation, &lightness, &alpha);
            // For example, a lightness of 0.2 becomes 0.8.
            art.setPixelColor(x, y, QColor::fromHslF(hue, saturation, 1 - lightness, alpha));
        }
    }
}

} // namespace res
