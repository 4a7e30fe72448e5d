/*
 * Paints the CTRL page's expression pedal as vector art on a 32-by-32 grid, scaled to the square
 * pixel size a request asks for. It then adjusts the tones to the request's background and returns
 * a pixmap tagged with the request's device pixel ratio.
 */
#include "res/PictureTones.h"
#include "res/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace res {

QPixmap PedalIcon(const ui::PictureRequest& request) {
    // Takes the smaller side so the icon stays square, and at least 1 so an empty size still gives
    // a valid image; for example 40x24 at ratio 2 gives side 24 and 48 pixels.
    const int side = std::max(1, std::min(request.size.width(), request.size.height()));
    const int pixels = std::max(1, qRound(side * request.devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // After this, all coordinates below are in 32-unit grid units, whatever the pixel size.
    p.scale(pixels / 32.0, pixels / 32.0);

    // Base, seen from the side.
    p.setPen(QPen(QColor(0x20, 0x20, 0x24), 1));
    p.setBrush(QColor(0x4a, 0x4d, 0x55));
    p.drawRoundedRect(QRectF(2, 23, 28, 6), 2, 2);
    // Hinge at the heel end.
    p.setBrush(QColor(0x9a, 0xa0, 0xaa));
    p.drawEllipse(QPointF(26, 21), 2.5, 2.5);
    // Treadle, toe raised.
    QLinearGradient top(0, 6, 0, 22);
    top.setColorAt(0, QColor(0x78, 0x7e, 0x8a));
    top.setColorAt(1, QColor(0x3a, 0x3d, 0x44));
    p.setBrush(top);
    QPainterPath treadle;
    treadle.moveTo(28, 19);
    treadle.lineTo(4, 5);
    treadle.lineTo(2.5, 10);
    treadle.lineTo(25, 23);
    treadle.closeSubpath();
    p.drawPath(treadle);
    // Rubber pad on the treadle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x22, 0x26));
    QPainterPath pad;
    pad.moveTo(7, 9.2);
    pad.lineTo(22, 17.3);
    pad.lineTo(21.4, 18.6);
    pad.lineTo(6.4, 10.5);
    pad.closeSubpath();
    p.drawPath(pad);
    // The cable to the CTRL jack.
    p.setPen(QPen(QColor(0x20, 0x20, 0x24), 1.5));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: the arc starts at 90 degrees, the top of the
    // 6x8 box, and the negative span sweeps 90 degrees clockwise.
    p.drawArc(QRectF(26, 23, 6, 8), 90 * 16, -90 * 16);
    p.end();
    // Runs only after painting has ended, because it rewrites the finished pixels directly.
    FitToBackground(image, request.background);
    QPixmap pixmap = QPixmap::fromImage(image);
    // Without this ratio the pixmap would lay out at its physical pixel count rather than at side
    // logical units.
    pixmap.setDevicePixelRatio(request.devicePixelRatio);
    return pixmap;
}

} // namespace res
