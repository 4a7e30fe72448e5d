#pragma once

#include <QFrame>
#include <QWidget>

class QTabBar;

namespace ui {

class PropertySheet;

// The framed area of a sheet that holds the page windows. Its frame lines lie on whole device
// pixels: at a fractional screen scale the style's lines fall between pixels, where the frame's
// edge or the page on top of it swallows the top and left ones.
class SheetPageArea : public QFrame {
    Q_OBJECT
public:
    explicit SheetPageArea(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor lineColor() const;
};

// The window of a PropertySheet: a tab bar above a framed area that holds the page windows.
// Pages start a little below the area's top line, as in a tab control's display area, so that a
// title at a page's top edge (a group box's) does not sit on the tab strip's line.
class SheetWidget : public QWidget {
    Q_OBJECT
public:
    SheetWidget(PropertySheet& sheet, QSize pageSize, QWidget* parent);

    QTabBar* tabBar() const { return m_tabs; }
    QFrame* pageArea() const { return m_area; }
    QPoint pageOrigin() const;
    // Tab images of this size; the tab strip grows to hold them whole.
    void setTabIconSize(QSize size);
    // Makes the tab strip as high as its tabs, once they are there.
    void fitTabStrip();

    // Shows the page `step` places after (negative: before) the current one, round the ends, and
    // gives the tabs the focus, which stays in this sheet.
    void ShowNeighbourPage(int step);

    static constexpr int kMargin = 7;

private:
    int pageTopRoom() const;
    int tabStripHeight() const;
    void layOut();

    QSize m_pageSize;
    QTabBar* m_tabs;
    SheetPageArea* m_area;
};

} // namespace ui
