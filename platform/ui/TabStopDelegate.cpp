/*
 * Paints a list item in two passes. The style draws the item without its text, then the delegate
 * draws the text with a fixed tab stop distance. That distance is the set pixel value or, when
 * unset, 32 dialog units of the item's font.
 */
#include "platform/ui/TabStopDelegate.h"

#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace ui {

TabStopDelegate::TabStopDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Without its text, the style paints the background, selection and focus but no unexpanded
    // copy of the text.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const int stop = m_tabStop > 0 ? m_tabStop : DialogUnits(opt.font).toPixelsX(32);
    QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
    textOption.setTabStopDistance(stop);
    textOption.setWrapMode(QTextOption::NoWrap);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    painter->save();
    painter->setPen(
        opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->drawText(QRectF(textRect), text, textOption);
    painter->restore();
}

} // namespace ui
