/*
 * Implements the control wrappers over a QPointer that becomes null when its widget is destroyed.
 * Each method casts the widget to the Qt class it expects. When the cast fails or the widget is
 * gone, a method does nothing or answers 0, -1 or empty. Combo and list changes run under
 * QSignalBlocker. ProgressCtrl keeps the range the caller asked for in dynamic properties, apart
 * from the range the QProgressBar itself gets. Button keeps its face colour in a property and
 * builds a palette whose text colour contrasts with that face.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/ControlText.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/TabStopDelegate.h"

#include <QComboBox>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace ui {

namespace {
// Where a list entry keeps bytes of its own.
constexpr int kBytesRole = Qt::UserRole + 1;
} // namespace

void Control::ShowWindow(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
}

bool Control::IsWindowVisible() const {
    return m_widget && m_widget->isVisible();
}

void Control::EnableWindow(bool enable) {
    if (m_widget)
        m_widget->setEnabled(enable);
}

bool Control::IsWindowEnabled() const {
    return m_widget && m_widget->isEnabled();
}

void Control::SetWindowText(const QString& text) {
    setControlText(m_widget, text);
}

QString Control::GetWindowText() const {
    return controlText(m_widget);
}

QComboBox* ComboBox::combo() const {
    return qobject_cast<QComboBox*>(widget());
}

void ComboBox::ResetContent() {
    if (auto* c = combo()) {
        const QSignalBlocker block(c);
        c->clear();
    }
}

int ComboBox::AddString(const QString& text) {
    auto* c = combo();
    if (!c)
        return -1;
    const QSignalBlocker block(c);
    // addItem on an empty combo makes the new item current. Restoring the previous index, -1 when
    // nothing was selected, leaves the selection as it was.
    const int selected = c->currentIndex();
    c->addItem(text);
    c->setCurrentIndex(selected); // adding never selects, as with the old lists
    return c->count() - 1;
}

int ComboBox::GetCount() const {
    return combo() ? combo()->count() : 0;
}

int ComboBox::GetCurSel() const {
    return combo() ? combo()->currentIndex() : -1;
}

int ComboBox::SetCurSel(int index) {
    auto* c = combo();
    if (!c)
        return -1;
    const QSignalBlocker block(c);
    // Any out-of-range index, including -1, clears the selection and answers -1.
    if (index < 0 || index >= c->count()) {
        c->setCurrentIndex(-1);
        return -1;
    }
    c->setCurrentIndex(index);
    return index;
}

QString ComboBox::GetLBText(int index) const {
    return combo() ? combo()->itemText(index) : QString();
}

QListWidget* ListBox::list() const {
    return qobject_cast<QListWidget*>(widget());
}

void ListBox::ResetContent() {
    if (auto* l = list()) {
        const QSignalBlocker block(l);
        l->clear();
    }
}

int ListBox::AddString(const QString& text) {
    auto* l = list();
    if (!l)
        return -1;
    const QSignalBlocker block(l);
    l->addItem(text);
    return l->count() - 1;
}

int ListBox::AddString(const QString& text, const std::string& bytes) {
    const int index = AddString(text);
    // AddString answers -1 only when there is no list, so list() is not null here. The bytes go on
    // the new item under kBytesRole.
    if (index >= 0)
        list()->item(index)->setData(kBytesRole, QByteArray::fromStdString(bytes));
    return index;
}

int ListBox::GetCount() const {
    return list() ? list()->count() : 0;
}

int ListBox::GetCurSel() const {
    auto* l = list();
    if (!l)
        return -1;
    // The answer comes from the selected item, not from the current row, so a row that is current
    // but not selected reads as -1.
    const auto selected = l->selectedItems();
    return selected.isEmpty() ? -1 : l->row(selected.front());
}

int ListBox::SetCurSel(int index) {
    auto* l = list();
    if (!l)
        return -1;
    const QSignalBlocker block(l);
    if (index < 0 || index >= l->count()) {
        // The selection is cleared as well as the current row, because GetCurSel reads the
        // selection.
        l->clearSelection();
        l->setCurrentRow(-1);
        return -1;
    }
    l->setCurrentRow(index);
    return index;
}

QString ListBox::GetText(int index) const {
    auto* l = list();
    if (!l || index < 0 || index >= l->count())
        return {};
    return l->item(index)->text();
}

std::string ListBox::GetBytes(int index) const {
    auto* l = list();
    if (!l || index < 0 || index >= l->count())
        return {};
    const QVariant bytes = l->item(index)->data(kBytesRole);
    // An entry added without bytes answers its text, encoded as UTF-8.
    return bytes.isValid() ? bytes.toByteArray().toStdString() : l->item(index)->text().toStdString();
}

void ListBox::SetTabStops(int dialogUnits) {
    auto* l = list();
    if (!l)
        return;
    // A delegate that createList set for UseTabStops is reused; otherwise a new one is installed
    // here as a child of the list.
    auto* delegate = qobject_cast<TabStopDelegate*>(l->itemDelegate());
    if (!delegate) {
        delegate = new TabStopDelegate(l);
        l->setItemDelegate(delegate);
    }
    // The conversion uses the list's own font, so the same number of dialog units gives a wider
    // stop with a larger font. update repaints the visible entries.
    delegate->setTabStopPixels(DialogUnits(l->font()).toPixelsX(dialogUnits));
    l->viewport()->update();
}

QProgressBar* ProgressCtrl::bar() const {
    return qobject_cast<QProgressBar*>(widget());
}

namespace {

// The range asked for; an empty range (lower == upper) is kept here, since a Qt bar with an
// empty range turns into a busy indicator instead of standing still.
void rangeOf(const QProgressBar* bar, int& lower, int& upper) {
    const QVariant low = bar->property("rangeLower");
    const QVariant high = bar->property("rangeUpper");
    // Until SetRange has been called, the bar's own minimum and maximum are used as the range.
    lower = low.isValid() ? low.toInt() : bar->minimum();
    upper = high.isValid() ? high.toInt() : bar->maximum();
}

} // namespace

void ProgressCtrl::SetRange(int lower, int upper) {
    auto* b = bar();
    if (!b)
        return;
    b->setProperty("rangeLower", lower);
    b->setProperty("rangeUpper", upper);
    // The bar always gets at least one step of range. SetRange(5, 5) stores 5..5 but gives the bar
    // 5..6, and the value is clamped to 5. SetRange(10, 3) gives the bar 10..11 and clamps the
    // value to 10.
    b->setRange(lower, std::max(upper, lower + 1));
    b->setValue(std::clamp(b->value(), lower, std::max(lower, upper)));
}

void ProgressCtrl::GetRange(int& lower, int& upper) const {
    lower = upper = 0;
    if (auto* b = bar())
        rangeOf(b, lower, upper);
}

int ProgressCtrl::SetPos(int pos) {
    auto* b = bar();
    if (!b)
        return 0;
    int lower = 0, upper = 0;
    rangeOf(b, lower, upper);
    const int previous = b->value();
    // Positions are clamped to the range asked for: with a range of 0..100, SetPos(150) shows 100
    // and answers the old position.
    b->setValue(std::clamp(pos, lower, std::max(lower, upper)));
    return previous;
}

int ProgressCtrl::GetPos() const {
    return bar() ? bar()->value() : 0;
}

int ProgressCtrl::SetStep(int step) {
    const int previous = m_step;
    m_step = step;
    return previous;
}

int ProgressCtrl::StepIt() {
    auto* b = bar();
    if (!b)
        return 0;
    int lower = 0, upper = 0;
    rangeOf(b, lower, upper);
    const int previous = b->value();
    // Steps wrap around. With a range of 0..100, a step of 10 and a position of 95, the next value
    // would be 105, so the bar goes back to 0.
    int next = previous + m_step;
    if (next > upper)
        next = lower;
    b->setValue(next);
    return previous;
}

namespace {

// Relative luminance of a colour on the sRGB scale, 0 for black to 1 for white.
double luminance(const QColor& color) {
    const auto linear = [](double c) {
        // This is the sRGB transfer curve: components at or below 0.04045 are linear, and the rest
        // follow the 2.4 power.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // These are the Rec. 709 weights for the linear red, green and blue components.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// Black or white, whichever stands out more from the face: a face colour that is set keeps the
// theme's text colour no longer, since a dark theme's light text vanishes on a white face.
QColor textColorOn(const QColor& face) {
    const double shade = luminance(face) + 0.05;
    // Compares the WCAG contrast against black, (L+0.05)/0.05, with the contrast against white,
    // 1.05/(L+0.05); a tie picks black. A face with L = 0.2 gives 5 against 4.2, so the text is
    // black.
    return shade / 0.05 >= 1.05 / shade ? QColor(Qt::black) : QColor(Qt::white);
}

QColor mixed(const QColor& a, const QColor& b) {
    // Averages each channel. A disabled button's text sits halfway between its text colour and the
    // face, so black on a white face gives mid grey.
    return QColor::fromRgbF((a.redF() + b.redF()) / 2, (a.greenF() + b.greenF()) / 2,
                            (a.blueF() + b.blueF()) / 2);
}

} // namespace

void Button::SetFaceColor(const QColor& color) {
    auto* button = qobject_cast<QPushButton*>(widget());
    if (!button)
        return;
    // The colour is stored even when it is invalid, so GetFaceColor answers an invalid colour
    // after a reset.
    button->setProperty("faceColor", color);
    if (color.isValid()) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, color);
        const QColor text = textColorOn(color);
        palette.setColor(QPalette::Active, QPalette::ButtonText, text);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, text);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, mixed(text, color));
        button->setPalette(palette);
    } else {
        button->setPalette(QPalette()); // back to the inherited theme colours
    }
    // repaint draws the new colours at once instead of waiting for the event loop.
    button->repaint();
}

QColor Button::GetFaceColor() const {
    auto* button = widget();
    return button ? button->property("faceColor").value<QColor>() : QColor();
}

} // namespace ui
