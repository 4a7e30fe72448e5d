#pragma once

#include <QWidget>

class QFrame;
class QTabBar;

namespace ui {

class PropertySheet;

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

    static constexpr int kMargin = 7;

private:
    int pageTopRoom() const;

    QTabBar* m_tabs;
    QFrame* m_area;
};

} // namespace ui
