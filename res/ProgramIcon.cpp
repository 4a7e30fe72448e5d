/*
 * Draws the program icon on a 64-unit grid at any square size and offers it three ways: as a raw
 * image, as a pixmap fitted to a picture request, and as an icon set of seven fixed sizes.
 * ProgramIcon and ProgramIconSet both draw through ProgramIconImage, so all three forms show the
 * same art.
 */
#include "res/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace res {

QImage ProgramIconImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 64-unit grid onto the image, so the coordinates below hold at any side.
    p.scale(side / 64.0, side / 64.0);

    // Front plate.
    QLinearGradient plate(0, 2, 0, 62);
    plate.setColorAt(0, QColor(0x2f, 0x6f, 0xc0));
    plate.setColorAt(1, QColor(0x14, 0x3a, 0x78));
    p.setPen(QPen(QColor(0x0c, 0x24, 0x4c), 2));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 11, 11);

    // The 5-pin MIDI socket.
    const QPointF centre(32, 31);
    p.setPen(QPen(QColor(0xd8, 0xe2, 0xee), 3));
    p.setBrush(QColor(0x1d, 0x22, 0x2a));
    p.drawEllipse(centre, 19, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xe2, 0xee));
    p.drawRoundedRect(QRectF(28.5, 12.5, 7, 5), 1.5, 1.5); // key notch at the top
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    for (int pin = 0; pin < 5; ++pin) {
        // Pin 0 at 180 degrees is at (21, 31), left of centre. The minus before sin flips y
        // because image y grows downward, which puts pin 2 at 270 degrees at (32, 42), below
        // centre.
        const double angle = (180.0 + pin * 45.0) * M_PI / 180.0; // 180..360 degrees, lower half
        const QPointF at(centre.x() + 11 * std::cos(angle), centre.y() - 11 * std::sin(angle));
        p.drawEllipse(at, 3, 3);
    }

    // Two status lights.
    p.setBrush(QColor(0x5c, 0xe0, 0x6a));
    p.drawEllipse(QPointF(12, 55), 3, 3);
    p.setBrush(QColor(0xff, 0x6a, 0x3d));
    p.drawEllipse(QPointF(52, 55), 3, 3);
    return image;
}

QPixmap ProgramIcon(const ui::PictureRequest& request) {
    // Uses the smaller side, and at least 1 pixel, as PedalIcon does; the pixel side is that side
    // times the device pixel ratio.
    const int side = std::max(1, std::min(request.size.width(), request.size.height()));
    QPixmap pixmap =
        QPixmap::fromImage(ProgramIconImage(std::max(1, qRound(side * request.devicePixelRatio))));
    pixmap.setDevicePixelRatio(request.devicePixelRatio);
    return pixmap;
}

QIcon ProgramIconSet() {
    QIcon icon;
    // Each size is drawn afresh rather than scaled from one image, and QIcon picks the closest
    // pixmap for each use.
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(ProgramIconImage(side)));
    return icon;
}

} // namespace res
