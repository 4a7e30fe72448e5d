#include "tests/gui/support/LayoutCheck.h"

#include "platform/ui/testing/UiTesting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>

namespace {

std::string Describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text().left(30);
    return std::string(w->metaObject()->className()) + " " + std::to_string(w->property("ctrlId").toInt()) +
           " \"" + text.toStdString() + "\"";
}

// A drop-down list whose widest entry does not fit with the frame and the arrow.
bool ComboTooNarrow(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->count() > 0 && combo->sizeHint().width() > combo->width();
}

} // namespace

std::vector<std::string> FindLayoutFaults(QWidget* window) {
    std::vector<std::string> faults;
    std::vector<QWidget*> controls;
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && w->property("ctrlId").isValid() && !w->isHidden())
            controls.push_back(w);
    }
    const QRect inside = window->rect();
    for (QWidget* w : controls) {
        if (!inside.contains(w->geometry()))
            faults.push_back(Describe(w) + " leaves the window");
        if (ComboTooNarrow(w))
            faults.push_back(Describe(w) + " is too narrow for its entries");
    }
    for (const QString& text : ui::testing::clippedTexts(window))
        faults.push_back("clipped " + text.toStdString());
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

void SaveShotIfAsked(QWidget* window, const QString& name) {
    const QString dir = qEnvironmentVariable("ZERB_SHOTS_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    ui::testing::saveScreenshot(window, dir + "/" + name + ".png");
}
