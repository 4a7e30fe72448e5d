/*
 * Finds layout faults by walking a window's shown direct children, where a control is a widget
 * carrying the "ctrlId" property. The faults are controls outside the window, overlapping
 * controls, drop-down lists too narrow for their entries and clipped texts. Each check recurses
 * into the page that every SheetWidget shows, with a where prefix such as `page "Firmware": `
 * naming the path. It also opens drop-down lists to measure them against the template's drop
 * height. It also measures how far group titles at the top of sheet pages sit below the frame's
 * edge.
 */
#include "tests/gui/support/LayoutCheck.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/SheetWidget.h"
#include "platform/ui/Window.h"
#include "tests/gui/support/UiTesting.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionGroupBox>
#include <QTabBar>

namespace {

// Class name, ctrlId (0 when the property is absent), then the button text or the first 30
// characters of a label.
std::string Describe(QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text().left(30);
    return std::string(w->metaObject()->className()) + " " + std::to_string(w->property("ctrlId").toInt()) +
           " \"" + text.toStdString() + "\"";
}

std::string Describe(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A drop-down list whose widest entry does not fit with the frame and the arrow.
bool ComboTooNarrow(QWidget* w) {
    // Lists with no entries are never reported.
    auto* combo = qobject_cast<QComboBox*>(w);
    return combo && combo->count() > 0 && combo->sizeHint().width() > combo->width();
}

// Only direct children count. isHidden, unlike isVisible, does not depend on the window itself
// being shown, so windows never shown can be checked.
std::vector<QWidget*> ShownChildren(QWidget* parent) {
    std::vector<QWidget*> shown;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isHidden())
            shown.push_back(w);
    }
    return shown;
}

std::vector<ui::SheetWidget*> ShownSheets(QWidget* window) {
    std::vector<ui::SheetWidget*> sheets;
    for (QWidget* w : ShownChildren(window))
        if (auto* sheet = qobject_cast<ui::SheetWidget*>(w))
            sheets.push_back(sheet);
    return sheets;
}

// The page a sheet shows: the shown window in its framed area.
QWidget* ShownPage(ui::SheetWidget* sheet) {
    // The first shown child of the page area is taken as the page.
    const auto pages = ShownChildren(sheet->pageArea());
    return pages.empty() ? nullptr : pages.front();
}

void CollectPartsOutside(QWidget* window, const std::string& where, std::vector<std::string>& faults) {
    const QRect inside = window->rect();
    for (QWidget* w : ShownChildren(window))
        if (w->property("ctrlId").isValid() && !inside.contains(w->geometry()))
            faults.push_back(where + Describe(w) + " " + Describe(w->geometry()) + " leaves the window " +
                             Describe(inside));
    for (ui::SheetWidget* sheet : ShownSheets(window)) {
        const std::pair<const char*, QWidget*> parts[] = {{"tab strip", sheet->tabBar()},
                                                          {"frame", sheet->pageArea()}};
        for (const auto& [name, part] : parts) {
            // The tab strip and frame may sit deeper than the window, so their origin is mapped
            // into window coordinates.
            const QRect placed(part->mapTo(window, QPoint(0, 0)), part->size());
            if (!inside.contains(placed))
                faults.push_back(where + "the sheet's " + name + " " + Describe(placed) +
                                 " leaves the window " + Describe(inside));
        }
        QWidget* page = ShownPage(sheet);
        if (!page)
            continue;
        const std::string pageName = where + "page \"" + page->windowTitle().toStdString() + "\": ";
        // The page must fit inside the frame's contents rectangle, that is, within its border.
        if (!sheet->pageArea()->contentsRect().contains(page->geometry()))
            faults.push_back(pageName + "leaves the sheet's frame");
        // The page becomes the window for the recursion, so nested sheets are checked down to the
        // innermost one.
        CollectPartsOutside(page, pageName, faults);
    }
}

// Where the style puts a group box's title, in the group box.
QRect TitleRect(QGroupBox* group) {
    // Builds the option the way a group box paints itself, so the style returns the label
    // rectangle as it is drawn.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
}

void CollectTitles(QWidget* window, std::vector<TitleUnderTabs>& titles) {
    for (ui::SheetWidget* sheet : ShownSheets(window)) {
        QWidget* page = ShownPage(sheet);
        if (!page)
            continue;
        QFrame* area = sheet->pageArea();
        for (QWidget* w : ShownChildren(page)) {
            auto* group = qobject_cast<QGroupBox*>(w);
            // Only titled group boxes at the very top of the page (y 0) are measured.
            if (group && !group->title().isEmpty() && group->y() == 0) {
                const int titleTop = group->mapTo(area, TitleRect(group).topLeft()).y();
                // Room is measured from the frame's contents top. A title top at 7 in the page
                // area with a contents top of 2 gives 5 pixels.
                titles.push_back({group->title(), titleTop - area->contentsRect().top()});
            }
        }
        CollectTitles(page, titles);
    }
}

// Drop-down lists too narrow for their entries and controls on top of each other, in the window and
// in the pages its sheets show.
void CollectControlFaults(QWidget* window, const std::string& where, std::vector<std::string>& faults) {
    std::vector<QWidget*> controls;
    for (QWidget* w : ShownChildren(window))
        if (w->property("ctrlId").isValid())
            controls.push_back(w);
    for (QWidget* w : controls)
        if (ComboTooNarrow(w))
            faults.push_back(where + Describe(w) + " is too narrow for its entries");
    // Each pair is compared once, since j starts after i; 15 controls give 105 pairs. Group boxes
    // are skipped because they enclose other controls by design.
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (qobject_cast<QGroupBox*>(a) || qobject_cast<QGroupBox*>(b))
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults.push_back(where + Describe(a) + " overlaps " + Describe(b));
        }
    }
    for (ui::SheetWidget* sheet : ShownSheets(window))
        if (QWidget* page = ShownPage(sheet))
            CollectControlFaults(page,
                                 where + "page \"" + page->windowTitle().toStdString() + "\": ", faults);
}

} // namespace

std::vector<std::string> FindLayoutFaults(QWidget* window) {
    // The faults come in a fixed order: parts outside, then narrow lists and overlaps, then
    // clipped texts.
    std::vector<std::string> faults = FindPartsOutside(window);
    CollectControlFaults(window, "", faults);
    // clippedTexts searches every visible descendant, not only direct children.
    for (const QString& text : ui::testing::clippedTexts(window))
        faults.push_back("clipped " + text.toStdString());
    return faults;
}

std::vector<std::string> FindPartsOutside(QWidget* window) {
    std::vector<std::string> faults;
    CollectPartsOutside(window, "", faults);
    return faults;
}

std::vector<DropDownDrop> OpenDropDowns(ui::Window& window) {
    std::vector<DropDownDrop> drops;
    // Walks the template, not the widgets, so each drop can be paired with its template height;
    // only visible ComboList controls that have entries are opened.
    for (const ui::ControlTemplate& control : window.Template().controls) {
        auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(control.id));
        if (control.kind != ui::ControlKind::ComboList || !combo || !combo->isVisible() ||
            combo->count() == 0)
            continue;
        combo->showPopup();
        // The popup's own window holds the opened list, so its height is the list's height in
        // pixels; closing it right away leaves no popup open for the next one.
        const int listHeight = combo->view()->window()->height();
        combo->hidePopup();
        // The template's cy, in dialog units, is turned into pixels with the combo's own font.
        drops.push_back(
            {control.id, combo->count(), listHeight, ui::DialogUnits(combo->font()).toPixelsY(control.cy)});
    }
    return drops;
}

std::vector<TitleUnderTabs> TitlesUnderTabStrips(QWidget* window) {
    std::vector<TitleUnderTabs> titles;
    CollectTitles(window, titles);
    return titles;
}

// Each fault ends with a newline, so an empty list gives "".
std::string FaultLines(const std::vector<std::string>& faults) {
    std::string all;
    for (const std::string& fault : faults)
        all += fault + "\n";
    return all;
}
