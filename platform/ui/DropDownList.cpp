#include "platform/ui/DropDownList.h"

#include <QAbstractItemView>

#include <algorithm>

namespace ui {

DropDownList::DropDownList(int listHeight, QWidget* parent) : QComboBox(parent), m_listHeight(listHeight) {
    setEditable(false);
    // Styles that open the list as a menu over the box (Fusion among them) show every entry and
    // ignore the visible-entries limit; the plain list honours it.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void DropDownList::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    const int rows = std::min(count(), maxVisibleItems());
    const int rowHeight = list->sizeHintForRow(0);
    if (rows <= 0 || rowHeight <= 0)
        return;
    // The frame and margins around the entries are the style's; measure them on the opened list.
    const int around = list->window()->height() - list->viewport()->height();
    const int fitting = std::max(1, (m_listHeight - around) / rowHeight);
    if (fitting == maxVisibleItems())
        return;
    setMaxVisibleItems(fitting);
    if (std::min(count(), fitting) != rows)
        QComboBox::showPopup();
}

} // namespace ui
