/*
 * Checks a window's layout and reports each fault as text. FindLayoutFaults takes the window's
 * direct children that carry a ctrlId property and are not hidden, then reports any that leave the
 * window, any too small for the text they show, and every overlapping pair that involves no group
 * box. SaveShotIfAsked writes a PNG of the window only when ZERB_SHOTS_DIR is set.
 */
#include "LayoutCheck.h"

#include "platform/ui/testing/UiTesting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// Builds the fault text: class name, ctrlId, and the button text or the first 30 characters of a
// label's text.
std::string Describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text().left(30);
    return std::string(w->metaObject()->className()) + " " + std::to_string(w->property("ctrlId").toInt()) +
           " \"" + text.toStdString() + "\"";
}

// How much room the control's own text needs, or an empty size when it has none to show.
QSize NeededSize(QWidget* w) {
    // A label needs the height its text wraps to at its current width; width 0 means its width is
    // never flagged.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty())
            return {};
        return {0, label->heightForWidth(label->width())};
    }
    if (auto* check = qobject_cast<QCheckBox*>(w))
        return {check->sizeHint().width(), 0};
    if (auto* button = qobject_cast<QPushButton*>(w))
        return {button->fontMetrics().horizontalAdvance(button->text()) + 4, button->fontMetrics().height()};
    if (auto* combo = qobject_cast<QComboBox*>(w)) // its hint fits the widest entry with frame and arrow
        return {combo->sizeHint().width(), 0};
    return {};
}

} // namespace

std::vector<std::string> FindLayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    std::vector<QWidget*> controls;
    // children() gives only direct children, so widgets placed inside another child widget are not
    // checked.
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property("ctrlId").isValid() && !w->isHidden())
            controls.push_back(w);
    }
    // The window's rect is in its own coordinates, the same ones child geometry uses.
    const QRect inside = window->rect();
    for (QWidget* w : controls) {
        if (!inside.contains(w->geometry()))
            faults.push_back(Describe(w) + " leaves the window");
        const QSize need = NeededSize(w);
        if (need.width() > w->width())
            faults.push_back(Describe(w) + " is too narrow for its text");
        if (need.height() > w->height())
            faults.push_back(Describe(w) + " is too low for its text");
    }
    // Each pair is compared once; group boxes are skipped because they frame the controls inside
    // them.
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return faults;
}

// Nothing happens unless the variable names a folder; mkpath creates it if needed.
void SaveShotIfAsked(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZERB_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    ui::testing::saveScreenshot(window, dir + "/" + name + ".png");
}
