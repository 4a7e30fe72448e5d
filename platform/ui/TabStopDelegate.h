#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws list entries with their tab characters expanded to a tab stop distance, so a list
// shows a second column after a tab.
class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TabStopDelegate(QObject* parent = nullptr);

    void setTabStopPixels(int pixels) { m_tabStop = pixels; }
    int tabStopPixels() const { return m_tabStop; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int m_tabStop = 0; // 0: every 32 dialog units
};

} // namespace ui
