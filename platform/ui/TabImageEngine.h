#pragma once

#include <QColor>
#include <QIconEngine>
#include <QPixmap>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Draws a strip of images for a device pixel ratio, on the colour the images are shown on.
using ImageStripSource = std::function<QPixmap(qreal devicePixelRatio, const QColor& background)>;

// The images of a strip, cut apart for every device pixel ratio and background they are asked for;
// pixels of the transparent colour are not drawn.
class TabImageStrip {
public:
    TabImageStrip(ImageStripSource source, int imageWidth, const QColor& transparent);

    int count();
    QSize imageSize(); // in pixels of the layout
    QPixmap image(int index, qreal devicePixelRatio, const QColor& background);

private:
    const std::vector<QPixmap>& images(qreal devicePixelRatio, const QColor& background);

    ImageStripSource m_source;
    int m_imageWidth;
    QColor m_transparent;
    std::map<std::pair<qreal, QRgb>, std::vector<QPixmap>> m_drawn;
};

// One image of a strip as an icon, drawn for the device pixels it is asked for, on the
// application palette's window colour.
class TabImageEngine : public QIconEngine {
public:
    TabImageEngine(std::shared_ptr<TabImageStrip> strip, int index);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;

private:
    std::shared_ptr<TabImageStrip> m_strip;
    int m_index;
};

} // namespace ui
