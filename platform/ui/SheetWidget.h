#pragma once

#include <QWidget>

class QFrame;
class QTabBar;

namespace ui {

class PropertySheet;

// The window of a PropertySheet: a tab bar above a framed area that holds the page windows.
class SheetWidget : public QWidget {
    Q_OBJECT
public:
    SheetWidget(PropertySheet& sheet, QSize pageSize, QWidget* parent);

    QTabBar* tabBar() const { return m_tabs; }
    QFrame* pageArea() const { return m_area; }
    QPoint pageOrigin() const;

    static constexpr int kMargin = 7;

private:
    QTabBar* m_tabs;
    QFrame* m_area;
};

} // namespace ui
