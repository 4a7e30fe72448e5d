/*
 * Draws the box with its two MIDI plugs pulled out. The scene shows the enclosure with its lights,
 * jacks, sockets and ports, and a USB-to-MIDI cable with its adapter. Below the sockets hang the
 * two plugs, with dashed arrows pointing up, and a red crossed circle sits between them.
 * DisconnectedPicture paints onto an image of the requested size times the device pixel ratio. It
 * fills a vertical gradient, then scales the fixed 480 x 400 scene to fit, centred, and returns a
 * pixmap tagged with that ratio. The helpers draw in scene coordinates and set their own pen and
 * brush, so their call order only decides what lies on top.
 */
#include "res/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace res {
namespace {

// The scene is drawn on a 480 x 400 canvas and scaled to the size asked for.
constexpr double kWidth = 480;
constexpr double kHeight = 400;

// Colours used by several helpers: outlines, socket metal, text on the box, cables and the
// unplugged mark.
const QColor kInk(0x1f, 0x25, 0x2d);
const QColor kMetal(0xc4, 0xca, 0xd3);
const QColor kLabel(0xe8, 0xee, 0xf6);
const QColor kCable(0x2a, 0x2d, 0x33);
const QColor kWarn(0xd0, 0x30, 0x30);

// The pixel size is truncated to int, so 10.5 becomes 10. The family is only a request, and the
// sans-serif style hint gives Qt a fallback when it is absent.
QFont labelFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

// A round socket of radius r. It has a metal ring, a dark disc at 0.72 r, a key notch above the
// centre and five pins on a circle of 0.42 r.
void drawDinSocket(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kInk, 2));
    p.setBrush(kMetal);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0x12, 0x14, 0x18));
    p.drawEllipse(c, r * 0.72, r * 0.72);
    p.setPen(Qt::NoPen);
    p.setBrush(kMetal);
    p.drawRect(QRectF(c.x() - r * 0.12, c.y() - r * 0.74, r * 0.24, r * 0.18));
    p.setBrush(QColor(0xe0, 0xb4, 0x48));
    for (int pin = 0; pin < 5; ++pin) {
        // Pin 0 at 180 degrees sits at (c.x - 0.42 r, c.y). Pin 2 at 270 degrees has sin = -1, so
        // its y is c.y + 0.42 r, below the centre. Subtracting the sine turns Qt's downward y axis
        // around, so the five pins form a lower half-arc opposite the notch.
        const double angle = (180.0 + pin * 45.0) * M_PI / 180.0;
        p.drawEllipse(QPointF(c.x() + r * 0.42 * std::cos(angle), c.y() - r * 0.42 * std::sin(angle)),
                      r * 0.09, r * 0.09);
    }
}

void drawLabel(QPainter& p, QPointF centre, const QString& text, double pixels, const QColor& colour) {
    p.setFont(labelFont(pixels));
    p.setPen(colour);
    // Centres the text in a box 120 wide and twice the pixel size high around centre. For example,
    // (250, 90) at 10 pixels gives the box x 190..310, y 80..100.
    p.drawText(QRectF(centre.x() - 60, centre.y() - pixels, 120, pixels * 2), Qt::AlignCenter, text);
}

void drawBox(QPainter& p) {
    // Shadow, then the enclosure.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow is the body's rectangle moved by (6, 8) in translucent black, drawn first so the
    // body covers all but its lower right edge.
    p.drawRoundedRect(QRectF(46, 48, 400, 130), 12, 12);
    // The gradient runs from y 40 to 170, the body's top edge and its bottom edge (40 + 130), so
    // it spans exactly the enclosure.
    QLinearGradient body(0, 40, 0, 170);
    body.setColorAt(0, QColor(0x46, 0x54, 0x66));
    body.setColorAt(1, QColor(0x22, 0x2a, 0x34));
    p.setPen(QPen(kInk, 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(40, 40, 400, 130), 12, 12);

    p.setFont(labelFont(22, true));
    p.setPen(kLabel);
    p.drawText(QPointF(62, 76), QStringLiteral("ZERB-20"));

    // Status lights and the SET button.
    p.setPen(Qt::NoPen);
    // The green light reads as lit, and the grey one beside it as dark.
    p.setBrush(QColor(0x5c, 0xe0, 0x6a));
    p.drawEllipse(QPointF(200, 68), 5, 5);
    p.setBrush(QColor(0x4a, 0x50, 0x58));
    p.drawEllipse(QPointF(218, 68), 5, 5);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(0x9a, 0xa3, 0xae));
    p.drawEllipse(QPointF(250, 68), 8, 8);
    drawLabel(p, QPointF(250, 90), QStringLiteral("SET"), 10, kLabel);

    // CTRL jacks.
    for (int i = 0; i < 2; ++i) {
        // The jacks sit at x 352 and 402, labelled CTRL1 and CTRL2 22 units below their centres.
        const QPointF c(352 + i * 50, 68);
        p.setPen(QPen(kInk, 2));
        p.setBrush(kMetal);
        p.drawEllipse(c, 11, 11);
        p.setBrush(QColor(0x12, 0x14, 0x18));
        p.drawEllipse(c, 5, 5);
        drawLabel(p, QPointF(c.x(), c.y() + 22), QStringLiteral("CTRL%1").arg(i + 1), 10, kLabel);
    }

    // MIDI sockets and USB ports along the lower edge.
    drawDinSocket(p, QPointF(120, 128), 22);
    drawDinSocket(p, QPointF(200, 128), 22);
    drawLabel(p, QPointF(120, 160), QStringLiteral("MIDI IN"), 10, kLabel);
    drawLabel(p, QPointF(200, 160), QStringLiteral("MIDI OUT"), 10, kLabel);
    for (int i = 0; i < 2; ++i) {
        // The USB ports sit at x 300 and 370, and the first is labelled USB UPR, the second USB
        // LWR.
        const QPointF c(300 + i * 70, 128);
        p.setPen(QPen(kInk, 2));
        p.setBrush(kMetal);
        p.drawRoundedRect(QRectF(c.x() - 13, c.y() - 11, 26, 22), 3, 3);
        p.setBrush(QColor(0x12, 0x14, 0x18));
        p.drawRect(QRectF(c.x() - 7, c.y() - 5, 14, 10));
        drawLabel(p, QPointF(c.x(), 160), i == 0 ? QStringLiteral("USB UPR") : QStringLiteral("USB LWR"), 10,
                  kLabel);
    }
}

// top is the upper edge of a 30 x 14 metal collar. Below it hangs a grip 38 wide that narrows to
// 26 at top + 62. Drawn at y 240, the plug ends at 302, where drawCable starts its lines. The
// grip's horizontal gradient is lighter in the middle.
void drawDinPlug(QPainter& p, QPointF top) {
    QLinearGradient body(top.x() - 20, 0, top.x() + 20, 0);
    body.setColorAt(0, QColor(0x30, 0x33, 0x3a));
    body.setColorAt(0.5, QColor(0x55, 0x5a, 0x63));
    body.setColorAt(1, QColor(0x30, 0x33, 0x3a));
    p.setPen(QPen(kInk, 2));
    p.setBrush(kMetal);
    p.drawRoundedRect(QRectF(top.x() - 15, top.y(), 30, 14), 3, 3);
    p.setBrush(body);
    QPainterPath grip;
    grip.moveTo(top.x() - 19, top.y() + 14);
    grip.lineTo(top.x() + 19, top.y() + 14);
    grip.lineTo(top.x() + 13, top.y() + 62);
    grip.lineTo(top.x() - 13, top.y() + 62);
    grip.closeSubpath();
    p.drawPath(grip);
}

// The dashed shaft ends at to.y + 10, inside the head that spans to.y..to.y + 13, so its end is
// hidden under the head.
void drawArrowUp(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(QColor(0x2f, 0x6f, 0xc0), 3, Qt::DashLine, Qt::RoundCap));
    p.drawLine(from, QPointF(to.x(), to.y() + 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6f, 0xc0));
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to.x() - 8, to.y() + 13);
    head.lineTo(to.x() + 8, to.y() + 13);
    head.closeSubpath();
    p.drawPath(head);
}

// The cables start at (120, 302) and (200, 302), the bottoms of the plugs, and meet the adapter's
// left edge near x 268. DisconnectedPicture draws this before the plugs, so the plugs cover the
// cable ends.
void drawCable(QPainter& p) {
    // Cables from both plugs into the adapter, then on to the computer's USB plug.
    p.setPen(QPen(kCable, 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath left;
    left.moveTo(120, 302);
    left.cubicTo(120, 340, 230, 330, 268, 340);
    QPainterPath right;
    right.moveTo(200, 302);
    right.cubicTo(200, 325, 240, 330, 268, 336);
    QPainterPath toUsb;
    toUsb.moveTo(330, 338);
    toUsb.cubicTo(360, 338, 370, 330, 392, 330);
    p.drawPath(left);
    p.drawPath(right);
    p.drawPath(toUsb);

    // The adapter's gradient spans its own rectangle's height, 322 to 356.
    QLinearGradient adapter(0, 322, 0, 356);
    adapter.setColorAt(0, QColor(0x4a, 0x4f, 0x58));
    adapter.setColorAt(1, QColor(0x26, 0x29, 0x2f));
    p.setPen(QPen(kInk, 2));
    p.setBrush(adapter);
    p.drawRoundedRect(QRectF(266, 322, 66, 34), 8, 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5c, 0xe0, 0x6a));
    p.drawEllipse(QPointF(318, 339), 3.5, 3.5);

    // USB plug towards the computer.
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0x3a, 0x3e, 0x46));
    p.drawRoundedRect(QRectF(390, 318, 34, 24), 4, 4);
    p.setBrush(kMetal);
    // The metal tip, x 424..452, sticks out to the right of the housing, 390..424, and the blue
    // bar lies inside it.
    p.drawRect(QRectF(424, 321, 28, 18));
    p.setBrush(QColor(0x2f, 0x6f, 0xc0));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(428, 326, 20, 4));
    drawLabel(p, QPointF(421, 362), QStringLiteral("to the computer"), 12, kInk);
    drawLabel(p, QPointF(299, 372), QStringLiteral("USB-to-MIDI cable"), 12, kInk);
}

// A ring drawn with the warning pen, plus a diagonal stroke from its upper left to its lower right
// with the same pen. The fill is nearly opaque white, alpha 220. DisconnectedPicture places it at
// (160, 205), midway between the plugs at x 120 and 200.
void drawUnplugged(QPainter& p, QPointF c) {
    p.setPen(QPen(kWarn, 4));
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(c, 17, 17);
    p.drawLine(QPointF(c.x() - 11, c.y() - 11), QPointF(c.x() + 11, c.y() + 11));
}

} // namespace

QPixmap DisconnectedPicture(const ui::PictureRequest& request) {
    // Any width or height below 1, as requested or after multiplying by the ratio, becomes 1, so
    // the QImage is never empty. For example, 240 x 200 at ratio 1.5 gives 360 x 300 pixels.
    const QSize size = request.size.expandedTo(QSize(1, 1));
    QImage image((QSizeF(size) * request.devicePixelRatio).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The background spans the whole image height and is filled before the transform, so the
    // margins left by centring are covered too.
    QLinearGradient background(0, 0, 0, image.height());
    background.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
    background.setColorAt(1, QColor(0xdd, 0xe4, 0xee));
    p.fillRect(image.rect(), background);

    // One uniform scale, the smaller of the two ratios, with the leftover space split evenly. A
    // 600 x 300 image gives min(1.25, 0.75) = 0.75. The scene is then 360 wide, moved right by
    // (600 - 360) / 2 = 120.
    const double scale = std::min(image.width() / kWidth, image.height() / kHeight);
    p.translate((image.width() - kWidth * scale) / 2, (image.height() - kHeight * scale) / 2);
    p.scale(scale, scale);

    drawBox(p);
    drawCable(p);
    drawDinPlug(p, QPointF(120, 240));
    drawDinPlug(p, QPointF(200, 240));
    drawArrowUp(p, QPointF(120, 232), QPointF(120, 176));
    drawArrowUp(p, QPointF(200, 232), QPointF(200, 176));
    drawUnplugged(p, QPointF(160, 205));
    // Painting must end before the image is converted, or the pixmap could miss what was drawn.
    p.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    // The pixmap holds physical pixels but lays out at request.size in logical pixels once the
    // ratio is set.
    pixmap.setDevicePixelRatio(request.devicePixelRatio);
    return pixmap;
}

} // namespace res
