#pragma once

#include <QLabel>
#include <QList>

namespace ui {

// A static text control as the old dialogs drew it:
// - its tabs start columns that line up from line to line: the column after a line's k-th tab
//   starts a blank's width past the widest text before a k-th tab in any line, so a text laid out
//   in columns stays aligned whatever the font's widths are;
// - inside a border the lines start right under the border's top (a template's height leaves room
//   for the lines, not for the half-x indent Qt puts on a framed label's aligned sides).
class StaticText : public QLabel {
    Q_OBJECT
public:
    StaticText(const QString& text, QWidget* parent);

    // Where the lines go, inside the border.
    QRect textArea() const;
    // The room the text takes when laid out in the given width, tabs expanded to their columns.
    QSize textSize(int width) const;

    // Where each tab's column starts, in pixels from the text's left edge; empty without tabs.
    static QList<int> tabColumns(const QFontMetricsF& metrics, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int textFlags() const;
};

} // namespace ui
