#include "res/PictureTones.h"
#include "res/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace res {
namespace {

// The art is drawn on a grid 32 wide and 20 high and fitted, centred, into images 16 high: a taller
// tab strip would not fit the config page with the translations page below its controls.
constexpr int kHeight = 16;
constexpr double kArtHeight = 20;
const QColor kTransparent(255, 0, 255);
const QColor kInk(0x22, 0x26, 0x2e);
const QColor kMetal(0xb8, 0xbe, 0xc8);
const QColor kBrass(0xd9, 0xa8, 0x32);
const QColor kArrow(0xd0, 0x28, 0x28);

// A footswitch seen from above with its letter drawn in strokes: 'A' or 'B'.
void drawFootswitch(QPainter& p, char letter) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x4a, 0x4d, 0x55));
    p.drawRoundedRect(QRectF(0.5, 3.5, 12, 15), 2, 2);
    p.setBrush(kMetal);
    p.drawEllipse(QPointF(6.5, 14.5), 2.5, 2.5);
    p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (letter == 'A') {
        path.moveTo(4, 11);
        path.lineTo(6.5, 5);
        path.lineTo(9, 11);
        path.moveTo(5, 9);
        path.lineTo(8, 9);
    } else {
        path.moveTo(4.5, 5);
        path.lineTo(4.5, 11);
        path.lineTo(7, 11);
        path.quadTo(9.5, 11, 9.5, 9.5);
        path.quadTo(9.5, 8, 7, 8);
        path.lineTo(4.5, 8);
        path.moveTo(4.5, 5);
        path.lineTo(6.5, 5);
        path.quadTo(8.8, 5, 8.8, 6.5);
        path.quadTo(8.8, 8, 6.5, 8);
    }
    p.drawPath(path);
}

// A stereo jack plug lying along the bottom, tip to the right; answers the x of the tip and of
// the ring.
void drawPlug(QPainter& p, double& tipX, double& ringX) {
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kMetal);
    p.drawRect(QRectF(15, 14, 7, 4)); // sleeve
    p.setBrush(kInk);
    p.drawRect(QRectF(22, 14.5, 1, 3));
    p.setBrush(kBrass);
    p.drawRect(QRectF(23, 14.5, 3, 3)); // ring
    p.setBrush(kInk);
    p.drawRect(QRectF(26, 14.5, 1, 3));
    p.setBrush(kBrass);
    QPainterPath tip;
    tip.moveTo(27, 14.5);
    tip.lineTo(29.5, 14.5);
    tip.quadTo(31.5, 16, 29.5, 17.5);
    tip.lineTo(27, 17.5);
    tip.closeSubpath();
    p.drawPath(tip);
    tipX = 29.5;
    ringX = 24.5;
}

void drawArrowTo(QPainter& p, double toX) {
    p.setPen(QPen(kArrow, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath curve;
    curve.moveTo(13, 6);
    curve.quadTo(toX, 3, toX, 12);
    p.drawPath(curve);
    p.setBrush(kArrow);
    QPainterPath head;
    head.moveTo(toX, 14);
    head.lineTo(toX - 2.2, 10.5);
    head.lineTo(toX + 2.2, 10.5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.drawPath(head);
}

void drawSwitchToPlug(QPainter& p, char letter, bool toTip) {
    drawFootswitch(p, letter);
    double tipX = 0, ringX = 0;
    drawPlug(p, tipX, ringX);
    drawArrowTo(p, toTip ? tipX : ringX);
}

// An expression pedal beside the jack socket it plugs into.
void drawCtrl(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0x4a, 0x4d, 0x55));
    p.drawRoundedRect(QRectF(1, 15, 18, 4), 1.5, 1.5);
    QPainterPath treadle;
    treadle.moveTo(18, 15);
    treadle.lineTo(2, 7);
    treadle.lineTo(1.5, 9.5);
    treadle.lineTo(16, 16.5);
    treadle.closeSubpath();
    p.setBrush(QColor(0x6c, 0x72, 0x7e));
    p.drawPath(treadle);
    // Socket on a panel.
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(22, 4, 9, 14), 1.5, 1.5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(26.5, 11), 2.6, 2.6);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(18.5, 17);
    cable.quadTo(21, 19.5, 24, 14);
    p.drawPath(cable);
}

// Translations: a channel leaving on another path, in and out crossing.
void drawTranslations(QPainter& p) {
    const QColor first(0x2f, 0x6f, 0xc0);
    const QColor second(0x2e, 0x9a, 0x4a);
    auto arrow = [&](QPointF from, QPointF to, const QColor& colour) {
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(from);
        path.cubicTo(QPointF(16, from.y()), QPointF(16, to.y()), QPointF(to.x() - 4, to.y()));
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        QPainterPath head;
        head.moveTo(to);
        head.lineTo(to.x() - 5, to.y() - 3.5);
        head.lineTo(to.x() - 5, to.y() + 3.5);
        head.closeSubpath();
        p.drawPath(head);
    };
    arrow(QPointF(3, 5), QPointF(29, 15), first);
    arrow(QPointF(3, 15), QPointF(29, 5), second);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(3, 5), 2, 2);
    p.drawEllipse(QPointF(3, 15), 2, 2);
}

} // namespace

// Drawn smooth on a clear image, then put on the magenta key: nearly clear pixels become the
// key, the others are blended over the tabs' colour so that no edge turns pink.
QImage TabIconsImage(qreal devicePixelRatio, const QColor& background) {
    const qreal scale = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const int imageWidth = qRound(kTabImageWidth * scale);
    QImage art(imageWidth * kTabImageCount, qRound(kHeight * scale), QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    for (int image = 0; image < kTabImageCount; ++image) {
        p.save();
        p.translate(image * imageWidth, 0);
        p.setClipRect(0, 0, imageWidth, art.height());
        p.scale(scale, scale);
        const double fit = kHeight / kArtHeight;
        p.translate(kTabImageWidth * (1 - fit) / 2, 0);
        p.scale(fit, fit);
        switch (image) {
        case 0:
            drawSwitchToPlug(p, 'B', true);
            break;
        case 1:
            drawSwitchToPlug(p, 'A', false);
            break;
        case 2:
            drawCtrl(p);
            break;
        default:
            drawTranslations(p);
            break;
        }
        p.restore();
    }
    p.end();
    FitToBackground(art, background);

    QImage strip(art.size(), QImage::Format_RGB32);
    for (int y = 0; y < art.height(); ++y) {
        for (int x = 0; x < art.width(); ++x) {
            const QColor c = art.pixelColor(x, y);
            if (c.alpha() < 96) {
                strip.setPixelColor(x, y, kTransparent);
                continue;
            }
            const double a = c.alphaF();
            strip.setPixelColor(x, y,
                                QColor::fromRgbF(c.redF() * a + background.redF() * (1 - a),
                                                 c.greenF() * a + background.greenF() * (1 - a),
                                                 c.blueF() * a + background.blueF() * (1 - a)));
        }
    }
    strip.setDevicePixelRatio(scale);
    return strip;
}

ui::ImageStripSource TabIcons() {
    return [](qreal devicePixelRatio, const QColor& background) {
        return QPixmap::fromImage(TabIconsImage(devicePixelRatio, background));
    };
}

} // namespace res
