/*
 * Lays out a tab bar above a SheetPageArea frame that holds the page windows, at a fixed size for
 * the page size given at creation, and passes each change of the current tab to
 * PropertySheet::OnTabSelected. SheetPageArea draws its border in whole device pixels, in the
 * colour the style uses for a panel's frame. Construction installs PageSwitchKeys, whose key
 * filter calls ShowNeighbourPage on the sheet nearest the focus.
 */
#include "platform/ui/SheetWidget.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/PageSwitchKeys.h"
#include "platform/ui/PropertySheet.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>

#include <algorithm>

namespace ui {
namespace {

constexpr int kPageTopRoomDlu = 2;

} // namespace

SheetPageArea::SheetPageArea(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

// The colour the style draws a panel's frame in, read from a small panel it draws.
QColor SheetPageArea::lineColor() const {
    // The style draws a frame on an 8×8 image filled with the panel's background colour.
    QImage probe(8, 8, QImage::Format_ARGB32_Premultiplied);
    probe.fill(palette().color(backgroundRole()));
    QPainter painter(&probe);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = probe.rect();
    option.lineWidth = frameWidth();
    option.frameShape = frameShape();
    option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    painter.end();
    // The middle of the left edge lies on the frame line, away from the corners.
    return probe.pixelColor(0, probe.height() / 2);
}

void SheetPageArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    // The rectangle in device pixels, so the edges fall on whole device pixels at fractional
    // scales too.
    const QRectF device = toDevice.mapRect(QRectF(rect()));
    const QRect pixels(QPoint(qRound(device.left()), qRound(device.top())),
                       QPoint(qRound(device.right()) - 1, qRound(device.bottom()) - 1));
    // As thick as the style's line of one pixel at whole scales, never thinner than a device pixel.
    const int line = std::max(1, static_cast<int>(devicePixelRatioF()));
    const QColor color = lineColor();
    // With the inverse transform, the rectangles below are in device pixels.
    painter.setWorldTransform(toDevice.inverted());
    painter.fillRect(QRect(pixels.left(), pixels.top(), pixels.width(), line), color);
    painter.fillRect(QRect(pixels.left(), pixels.top(), line, pixels.height()), color);
    painter.fillRect(QRect(pixels.left(), pixels.bottom() + 1 - line, pixels.width(), line), color);
    painter.fillRect(QRect(pixels.right() + 1 - line, pixels.top(), line, pixels.height()), color);
}

SheetWidget::SheetWidget(PropertySheet& sheet, QSize pageSize, QWidget* parent)
    : QWidget(parent), m_pageSize(pageSize), m_tabs(new QTabBar(this)), m_area(new SheetPageArea(this)) {
    setFont(dialogFont());
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    // The icon size before any image list; setTabIconSize changes it.
    m_tabs->setIconSize(QSize(32, 16));
    layOut();
    // Each change reaches the sheet, the ones ShowNeighbourPage makes included; SyncTabs blocks
    // the signal for its own.
    connect(m_tabs, &QTabBar::currentChanged, this, [&sheet](int index) { sheet.OnTabSelected(index); });
    PageSwitchKeys::Install();
}

void SheetWidget::ShowNeighbourPage(int step) {
    const int count = m_tabs->count();
    // With fewer than two tabs there is nothing to switch to, though the filter has still taken
    // the key.
    if (count < 2)
        return;
    // The focus moves first: hiding the page that holds it would send it to any next control,
    // outside this sheet as well.
    m_tabs->setFocus(Qt::ShortcutFocusReason);
    // Wraps both ways. Example: three tabs, tab 0 current, step -1: ((0 - 1) % 3 + 3) % 3 = 2, the
    // last tab.
    m_tabs->setCurrentIndex(((m_tabs->currentIndex() + step) % count + count) % count);
}

void SheetWidget::setTabIconSize(QSize size) {
    if (size == m_tabs->iconSize())
        return;
    m_tabs->setIconSize(size);
    layOut();
}

void SheetWidget::fitTabStrip() {
    if (tabStripHeight() != m_tabs->height())
        layOut();
}

int SheetWidget::tabStripHeight() const {
    // At least 24 pixels, even when the hint is smaller, as with no tabs.
    return std::max(m_tabs->sizeHint().height(), 24);
}

void SheetWidget::layOut() {
    const int frame = m_area->frameWidth();
    const int tabHeight = tabStripHeight();
    // The tab bar is as wide as the page area, frame included.
    m_tabs->setGeometry(kMargin, kMargin, m_pageSize.width() + 2 * frame, tabHeight);
    // Example: a 300×200 page, a frame of 1 and a top room of 3 give a page area of 302×205.
    m_area->setGeometry(kMargin, kMargin + tabHeight, m_pageSize.width() + 2 * frame,
                        m_pageSize.height() + 2 * frame + pageTopRoom());
    // The margin repeated right and below gives it on all four sides.
    setFixedSize(m_area->geometry().right() + 1 + kMargin, m_area->geometry().bottom() + 1 + kMargin);
}

QPoint SheetWidget::pageOrigin() const {
    return {m_area->frameWidth(), m_area->frameWidth() + pageTopRoom()};
}

int SheetWidget::pageTopRoom() const {
    // Two vertical dialog units in the widget's own font, the dialog font set at construction.
    return DialogUnits(font()).toPixelsY(kPageTopRoomDlu);
}

} // namespace ui
