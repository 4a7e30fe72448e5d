/*
 * Lays out and paints a label's plain text with tab stops computed from the text itself. textSize
 * and paintEvent take the same stops from tabColumns, so the measured size matches the drawing.
 * paintEvent leaves painting to QLabel when there are neither tabs nor a frame, when the text is
 * not plain, and when a pixmap is shown.
 */
#include "platform/ui/StaticText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

StaticText::StaticText(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QList<int> StaticText::tabColumns(const QFontMetricsF& metrics, const QString& text) {
    std::vector<QStringList> lines;
    qsizetype columns = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines.push_back(line.split(QLatin1Char('\t')));
        columns = std::max(columns, lines.back().size() - 1);
    }
    const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
    QList<int> starts;
    qreal start = 0;
    for (qsizetype k = 0; k < columns; ++k) {
        qreal widest = 0;
        for (const QStringList& cells : lines)
            if (cells.size() > k + 1)
                widest = std::max(widest, metrics.horizontalAdvance(cells[k]));
        // Stops are rounded up to whole pixels: a 4.3-pixel blank after a 20.5-pixel cell gives
        // ceil(24.8) = 25, and the next stop builds on 25.
        start = std::ceil(start + widest + gap);
        starts.push_back(static_cast<int>(start));
    }
    return starts;
}

QRect StaticText::textArea() const {
    QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    if (frameWidth() > 0) {
        // A framed label's text is inset half an x-width at the left and right only; its top and
        // bottom stay at the contents edge.
        const int side = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        area.adjust(side, 0, -side, 0);
    }
    return area;
}

int StaticText::textFlags() const {
    return int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
}

QSize StaticText::textSize(int width) const {
    QList<int> columns = tabColumns(QFontMetricsF(font()), text());
    const QFontMetrics metrics(font());
    const QRect room(0, 0, width, 100000);
    if (columns.isEmpty())
        return metrics.boundingRect(room, textFlags(), text()).size();
    // QFontMetrics reads the tab array up to a 0 entry, so the stops get a closing 0.
    columns.push_back(0);
    return metrics.boundingRect(room, textFlags() | Qt::TextExpandTabs, text(), 0, columns.data()).size();
}

void StaticText::paintEvent(QPaintEvent* event) {
    const QList<int> columns = tabColumns(QFontMetricsF(font()), text());
    if ((columns.isEmpty() && frameWidth() == 0) || textFormat() != Qt::PlainText || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QTextOption option(alignment());
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setTabArray(QList<qreal>(columns.begin(), columns.end()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    painter.drawText(QRectF(textArea()), text(), option);
}

} // namespace ui
