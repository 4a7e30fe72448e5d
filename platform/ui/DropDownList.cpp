#include "platform/ui/DropDownList.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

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
    fitPopupHeight();
    fitPopupWidth();
}

void DropDownList::fitPopupHeight() {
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

// The plain list keeps the box's width and elides what does not fit; two port names that differ
// only in their middle would then read the same.
void DropDownList::fitPopupWidth() {
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (count() == 0 || popup == this->window())
        return;
    // The entries are drawn in the list's font, with the style's text margin on either side.
    const QFontMetrics metrics(list->font());
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + margins);
    // Frame, margins and the scroll bar, when shown, as the opened list has them.
    const int around = popup->width() - list->viewport()->width();
    const QRect screen = this->screen()->availableGeometry();
    const int width = std::min(std::max(popup->width(), widest + around), screen.width());
    if (width == popup->width())
        return;
    const int left = std::clamp(popup->x(), screen.left(), screen.right() + 1 - width);
    popup->setGeometry(left, popup->y(), width, popup->height());
}

bool DropDownList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (currentIndex() >= 0)
            QToolTip::showText(help->globalPos(), currentText(), this, rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QComboBox::event(event);
}

void DropDownList::contextMenuEvent(QContextMenuEvent* event) {
    event->ignore();
}

} // namespace ui
