/*
 * Reads and writes the text of any control widget. It tries the Qt widget classes in turn to pick
 * the text property, and falls back to the window title for any other widget. Labels and
 * plain-text edits hold "\n" line breaks while callers see "\r\n": shown converts text going into
 * the widget, and stored converts text coming out.
 */
#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace ui {
namespace {

QString shown(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// Normalising first keeps existing pairs from being doubled: "A\r\nB\nC" becomes "A\nB\nC" and
// then "A\r\nB\r\nC".
QString stored(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

} // namespace

QString controlText(const QWidget* widget) {
    if (!widget)
        return {};
    // The wrapped label is looked for first, because the check box that holds it is also a
    // QAbstractButton, and its own text is empty.
    if (auto* wrapped = widget->findChild<QLabel*>(QStringLiteral("wrappedText")))
        return stored(wrapped->text());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return stored(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return stored(edit->toPlainText());
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return widget->windowTitle();
}

void setControlText(QWidget* widget, const QString& text) {
    if (!widget)
        return;
    if (auto* wrapped = widget->findChild<QLabel*>(QStringLiteral("wrappedText")))
        wrapped->setText(shown(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(shown(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(text);
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        // setPlainText emits change signals; blocking them keeps a change made by the program from
        // looking like user input.
        const QSignalBlocker block(edit);
        edit->setPlainText(shown(text));
    } else
        widget->setWindowTitle(text);
}

} // namespace ui
