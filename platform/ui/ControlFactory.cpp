/*
 * Turns one dialog template control into a Qt widget. createControl first converts the control's
 * dialog-unit rectangle to pixels, then createWidget picks a widget class by ControlKind and
 * applies the style bits. createControl then sets the geometry, the id property, the stacking, and
 * the enabled and visible state. The id is stored as a dynamic property that controlId reads back.
 * Multi-line check boxes carry a child label named "wrappedText", which createControl places
 * beside the indicator once the control's size is known.
 */
#include "platform/ui/ControlFactory.h"

#include "platform/ui/DropDownList.h"
#include "platform/ui/PictureControl.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabStopDelegate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace ui {
namespace {

constexpr const char* kIdProperty = "ctrlId";

// Template text breaks lines with "\r\n" and Qt widgets expect "\n", so "A\r\nB" shows as the two
// lines A and B; a lone "\r" is left as it is.
QString displayText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// CenterText wins when both CenterText and RightText are set. Every result is top-aligned, so text
// that is shorter than a tall label stays on its first lines.
Qt::Alignment textAlignment(unsigned style) {
    if (style & Style::CenterText)
        return Qt::AlignHCenter | Qt::AlignTop;
    if (style & Style::RightText)
        return Qt::AlignRight | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

QWidget* createLabel(const ControlTemplate& control, QWidget* parent) {
    auto* label = new StaticText(displayText(control.text), parent);
    label->setWordWrap(true);
    label->setAlignment(textAlignment(control.style));
    // Plain text keeps a template string that contains markup characters from being shown as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    // Sunken wins over Border when both bits are set.
    if (control.style & Style::Sunken)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (control.style & Style::Border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QWidget* createPicture(const ControlTemplate& control, QWidget* parent, bool icon) {
    auto* picture = new PictureControl(control.picture, icon, parent);
    if (control.style & Style::Sunken)
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return picture;
}

// Only the pixel height is used: the template height is the height of the dropped list, which
// DropDownList receives.
QWidget* createCombo(const QRect& place, QWidget* parent) {
    return new DropDownList(place.height(), parent);
}

QWidget* createList(const ControlTemplate& control, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A list without the Border style draws no frame at all.
    if (!(control.style & Style::Border))
        list->setFrameStyle(QFrame::NoFrame);
    if (control.style & Style::UseTabStops)
        list->setItemDelegate(new TabStopDelegate(list));
    return list;
}

QWidget* createEdit(const ControlTemplate& control, QWidget* parent) {
    if (control.style & Style::MultiLine) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(control.style & Style::ReadOnly);
        // Tab moves the focus to the next control instead of typing a tab character.
        edit->setTabChangesFocus(true);
        // HScroll turns wrapping off, so long lines scroll sideways; without it, lines wrap at the
        // widget's width.
        edit->setLineWrapMode(control.style & Style::HScroll ? QPlainTextEdit::NoWrap
                                                             : QPlainTextEdit::WidgetWidth);
        edit->setPlainText(displayText(control.text));
        return edit;
    }
    auto* edit = new QLineEdit(displayText(control.text), parent);
    edit->setReadOnly(control.style & Style::ReadOnly);
    return edit;
}

QWidget* createButton(const ControlTemplate& control, QWidget* parent) {
    auto* button = new QPushButton(control.text, parent);
    // Enter presses the push button that has the focus; elsewhere it presses the default button.
    button->setAutoDefault(true);
    if (control.kind == ControlKind::DefPushButton)
        button->setDefault(true);
    return button;
}

// A check box or radio button takes a click anywhere on its control, not only on its box and
// the text Qt draws (a wrapped text is drawn by a label of its own).
template <class Base> class WholeAreaButton : public Base {
public:
    using Base::Base;

protected:
    // The whole widget rectangle counts as a hit, so a click on the wrapped label reaches the
    // button, because the label passes mouse events through.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

QWidget* createCheck(const ControlTemplate& control, QWidget* parent) {
    if (control.kind == ControlKind::RadioButton) {
        auto* radio = new WholeAreaButton<QRadioButton>(control.text, parent);
        radio->setAutoExclusive(false); // the window groups radio buttons as the template does
        return radio;
    }
    auto* check = new WholeAreaButton<QCheckBox>(control.text, parent);
    if (control.style & Style::MultiLine) {
        // A check box has no word wrap of its own: a wrapping label beside the box takes its text.
        auto* label = new QLabel(displayText(control.text), check);
        label->setWordWrap(true);
        // Clicks pass through the label to the check box underneath, and WholeAreaButton accepts
        // them anywhere in its area.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setObjectName(QStringLiteral("wrappedText"));
        // The box's own text is cleared so it is not drawn a second time next to the label.
        check->setText(QString());
        check->setProperty("wrappedText", true);
    }
    return check;
}

QWidget* createWidget(const ControlTemplate& control, const QRect& place, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return createButton(control, parent);
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return createCheck(control, parent);
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(control.text, parent);
        // The group box lets mouse events through, so clicks anywhere in its area reach the
        // controls laid over it.
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    case ControlKind::Static:
        return createLabel(control, parent);
    case ControlKind::StaticFrame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        return frame;
    }
    case ControlKind::Picture:
        return createPicture(control, parent, false);
    case ControlKind::Icon:
        return createPicture(control, parent, true);
    case ControlKind::ComboList:
        return createCombo(place, parent);
    case ControlKind::ListBox:
        return createList(control, parent);
    case ControlKind::Edit:
        return createEdit(control, parent);
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        // The bar starts at 0 of the range 0..100 until ProgressCtrl::SetRange changes that range.
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    }
    return nullptr;
}

} // namespace

QWidget* createControl(const ControlTemplate& control, const DialogUnits& units, QWidget* parent) {
    // Template coordinates are in dialog units. The rectangle is converted before any widget is
    // built, because createCombo needs the pixel height.
    const QRect place = units.toPixels(QRect(control.x, control.y, control.cx, control.cy));
    QWidget* widget = createWidget(control, place, parent);
    widget->setProperty(kIdProperty, control.id);
    if (control.kind == ControlKind::ComboList) {
        // The template height is the dropped list's; the closed box keeps its own height.
        widget->setGeometry(place.x(), place.y(), place.width(), widget->sizeHint().height());
    } else if (control.kind == ControlKind::Icon) {
        // Icons are square and at most 32 pixels wide: a 40x24 place gives a 24x24 widget at the
        // template's corner.
        const int side = std::min({32, place.width(), place.height()});
        widget->setGeometry(place.x(), place.y(), side, side);
    } else {
        widget->setGeometry(place);
    }
    if (auto* wrapped = widget->findChild<QLabel*>(QStringLiteral("wrappedText"))) {
        // The label starts after the indicator plus a 6-pixel gap. With a 13-pixel indicator on a
        // control 100 pixels wide, the label spans x 19 to 100. std::max stops the width from
        // going negative on a narrow control.
        const int box = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
        wrapped->setGeometry(box, 0, std::max(0, place.width() - box), place.height());
        wrapped->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (control.kind == ControlKind::GroupBox || control.kind == ControlKind::Picture)
        widget->lower(); // frames lie under the controls drawn on them, as on the old platform
    // The Disabled and Hidden bits set only the starting state. A control without Hidden shows
    // together with its parent.
    widget->setEnabled(!(control.style & Style::Disabled));
    widget->setVisible(!(control.style & Style::Hidden));
    return widget;
}

// A null widget, or a widget built elsewhere without a "ctrlId" property, answers IDC_STATIC.
int controlId(const QWidget* widget) {
    if (!widget)
        return IDC_STATIC;
    const QVariant id = widget->property(kIdProperty);
    return id.isValid() ? id.toInt() : IDC_STATIC;
}

} // namespace ui
