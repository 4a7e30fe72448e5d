/*
 * Measures what a person sees in pixels. Luminance linearises each sRGB channel and weights it.
 * ContrastRatio turns two luminances into a ratio from 1 to 21. TextContrast, PictureContrast and
 * LineCoverage apply that ratio to an image's text, pictures and lines. LightPalette and
 * DarkPalette supply the palettes the pixels are drawn with.
 */
#include "tests/gui/support/PixelMeasure.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

double Luminance(const QColor& color) {
    // Channels at or below 0.04045 lie on the linear segment; above that, the power curve applies.
    // White gives 1 and black 0, since the weights sum to 1.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a) + 0.05;
    const double lb = Luminance(b) + 0.05;
    // The lighter colour goes on top, so the order of the arguments doesn't matter; white on black
    // gives 1.05 / 0.05 = 21.
    return std::max(la, lb) / std::min(la, lb);
}

double TextContrast(const QImage& image, const QRect& area) {
    // The area is clipped to the image. An area wholly outside it leaves no counts and yields 1.
    const QRect inside = area & image.rect();
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.empty())
        return 1;
    // The face is the commonest exact colour. max_element keeps the first maximum, and the map is
    // ordered by QRgb, so a tie goes to the lowest value.
    const auto face = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // Starting at 1 keeps the result at or above 1 even when the area is a single colour.
    double most = 1;
    for (const auto& [rgb, count] : counts)
        most = std::max(most, ContrastRatio(QColor(rgb), QColor(face->first)));
    return most;
}

double PictureContrast(const QImage& image, const QColor& background) {
    std::vector<double> covered;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // rgb() drops the alpha, so pixels that differ from the background only in alpha count
            // as background.
            if (pixel.rgb() != background.rgb())
                covered.push_back(ContrastRatio(pixel, background));
        }
    }
    if (covered.empty())
        return 1;
    // nth_element orders just enough to place the middle value. With 4 values it takes index 2,
    // the upper of the two middle ones.
    std::nth_element(covered.begin(), covered.begin() + covered.size() / 2, covered.end());
    return covered[covered.size() / 2];
}

double LineCoverage(const QImage& image, QPoint from, QPoint to, QPoint inward, int depth,
                    const QColor& background) {
    const bool horizontal = from.y() == to.y();
    // to is excluded from the line, and a reversed or empty line yields 0.
    const int length = horizontal ? to.x() - from.x() : to.y() - from.y();
    if (length <= 0)
        return 0;
    int drawn = 0;
    for (int step = 0; step < length; ++step) {
        const QPoint at = horizontal ? QPoint(from.x() + step, from.y()) : QPoint(from.x(), from.y() + step);
        // k runs from 0 to depth, so depth + 1 pixels are tried, the point itself first. Pixels
        // outside the image are skipped.
        for (int k = 0; k <= depth; ++k) {
            const QPoint p = at + k * inward;
            if (image.rect().contains(p) && ContrastRatio(image.pixelColor(p), background) >= 1.1) {
                ++drawn;
                break;
            }
        }
    }
    // For example, 30 drawn points on a 40-pixel line give 0.75.
    return static_cast<double>(drawn) / length;
}

QPalette LightPalette() {
    // The standard palette of the application's current style.
    return QApplication::style()->standardPalette();
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xee, 0xee, 0xee);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Light, window.lighter(150));
    dark.setColor(QPalette::Midlight, window.lighter(125));
    dark.setColor(QPalette::Mid, window.darker(120));
    dark.setColor(QPalette::Dark, window.darker(150));
    dark.setColor(QPalette::Shadow, Qt::black);
    const QColor disabled(0x7f, 0x7f, 0x7f);
    // Text roles in the disabled group get a mid grey, so disabled text stays distinct from
    // enabled text on the dark window.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, disabled);
    return dark;
}
