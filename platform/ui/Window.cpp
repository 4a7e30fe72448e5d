/*
 * Builds a window's Qt widget from its template and routes control signals to handlers mapped by
 * control id and notification. CreateFromTemplate replaces any earlier widget, makes the controls,
 * records one widget per id, connects their signals, groups the radio buttons and then runs
 * OnInitDialog. Dispatch runs the mapped handlers, or else OnUnmappedCommand. Handlers, timers and
 * system-menu commands run through runGuarded, which turns an escaping std::exception into an
 * error box. Window operations do nothing, or answer false, 0 or empty, while no widget exists.
 */
#include "platform/ui/Window.h"

#include "platform/ui/ButtonCheck.h"
#include "platform/ui/ControlFactory.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <exception>

namespace ui {
namespace {

QString timerName(int timerId) {
    return QStringLiteral("windowTimer%1").arg(timerId);
}

} // namespace

void runGuarded(const std::function<void()>& handler) {
    try {
        // Only std::exception is caught; anything else passes on to the caller.
        handler();
    } catch (const std::exception& e) {
        messageBox(QString::fromLocal8Bit(e.what()), Buttons::Ok, Icon::Error);
    }
}

Window::Window(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {}

Window::~Window() {
    DestroyWidget();
}

bool Window::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Window::DoDataExchange(DataExchange&) {}

void Window::OnTimer(int) {}

void Window::OnSysCommand(int) {}

bool Window::UpdateData(bool save) {
    // Without a widget there are no controls to exchange; otherwise it answers false only when the
    // exchange failed.
    if (!HasWindow())
        return false;
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool Window::CreateFromTemplate(QWidget* widget) {
    DestroyWidget();
    m_widget = widget;
    // The font is set before DialogUnits reads it, so the template's cx and cy in dialog units
    // become a fixed pixel size in the dialog font.
    widget->setFont(dialogFont());
    const DialogUnits units(widget->font());
    widget->setFixedSize(units.toPixels(QSize(m_template.cx, m_template.cy)));
    widget->setWindowTitle(m_template.caption);
    m_items.clear();
    for (const ControlTemplate& control : m_template.controls) {
        QWidget* item = createControl(control, units, widget);
        // IDC_STATIC controls are never mapped, and of two controls with one id, the first keeps
        // it.
        if (control.id != IDC_STATIC && !m_items.count(control.id))
            m_items[control.id] = item;
        ConnectControl(item);
    }
    // Grouping waits until every control exists, since a group spans several ids.
    GroupRadioButtons();
    bool result = true;
    // If OnInitDialog throws, the error is shown and the result stays true.
    runGuarded([&] { result = OnInitDialog(); });
    return result;
}

void Window::DestroyWidget() {
    if (m_widget) {
        QWidget* widget = m_widget;
        // m_widget is cleared before the delete, so code reached during the deletion finds no
        // widget.
        m_widget.clear();
        delete widget;
    }
    m_items.clear();
}

void Window::ConnectControl(QWidget* control) {
    const int id = controlId(control);
    if (id == IDC_STATIC)
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // The control is the connection's context, so the connection ends with the control.
        QObject::connect(button, &QAbstractButton::clicked, control, [this, id, button] {
            if (qobject_cast<QRadioButton*>(button) && button->isChecked())
                ClearRestOfRadioGroup(button);
            Dispatch(id, Notify::Clicked);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // activated comes only from the user's choice, so setting the index in code sends no
        // notification.
        QObject::connect(combo, &QComboBox::activated, control,
                         [this, id] { Dispatch(id, Notify::SelEndOk); });
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // The selection, not the current row: a mouse press moves the current row before the
        // selection, and handlers read the selection.
        QObject::connect(list, &QListWidget::itemSelectionChanged, control,
                         [this, id] { Dispatch(id, Notify::SelChange); });
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // textEdited, unlike textChanged, is not sent for text set in code.
        QObject::connect(line, &QLineEdit::textEdited, control,
                         [this, id] { Dispatch(id, Notify::EditChange); });
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(edit, &QPlainTextEdit::textChanged, control, [this, id, edit] {
            // A plain text editor has no user-only signal, so a change counts as the user's only
            // while the editor has focus.
            if (edit->hasFocus())
                Dispatch(id, Notify::EditChange);
        });
    }
}

// An exclusive button group per radio group of the template: a click on the checked button keeps
// it, a click on another moves the check, and the arrow keys move within the group. Qt's own
// exclusivity would join every radio button of the window into one group.
void Window::GroupRadioButtons() {
    for (const ControlTemplate& control : m_template.controls) {
        if (control.kind != ControlKind::RadioButton)
            continue;
        const std::vector<int> ids = radioGroup(m_template, control.id);
        // Only a group's first button makes its QButtonGroup, so each group is made once; the
        // widget owns it.
        if (ids.empty() || ids.front() != control.id)
            continue;
        auto* group = new QButtonGroup(m_widget);
        group->setExclusive(true);
        for (int id : ids)
            if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
                group->addButton(button);
    }
}

// The group's exclusivity clears only the button checked last; after the program has checked
// several, a click still leaves the clicked one alone checked.
void Window::ClearRestOfRadioGroup(QAbstractButton* radio) {
    for (int other : radioGroup(m_template, controlId(radio))) {
        auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(other));
        if (button && button != radio)
            setCheckQuietly(button, false);
    }
}

void Window::Dispatch(int id, Notify notify) {
    runGuarded([&] {
        if (!SendCommand(id, notify))
            OnUnmappedCommand(id, notify);
    });
}

bool Window::OnUnmappedCommand(int, Notify) {
    return false;
}

bool Window::SendCommand(int id, Notify notify) {
    const auto found = m_commands.find({id, notify});
    if (found == m_commands.end())
        return false;
    // A handler may destroy this window; copy the handlers so the loop stays valid.
    const auto handlers = found->second;
    for (const auto& handler : handlers)
        handler();
    return true;
}

void Window::MapCommand(int id, Notify notify, std::function<void()> handler) {
    // Mapping the same id and notification again adds a handler; all run in mapping order, and
    // they stay mapped when the widget is destroyed and made again.
    m_commands[{id, notify}].push_back(std::move(handler));
}

bool Window::AddSystemMenuItem(int command, const QString& text) {
    if (!m_widget)
        return false;
    // The widget's actions become its context menu, so each added command appears on a
    // right-click.
    m_widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* action = new QAction(text, m_widget);
    action->setData(command);
    QObject::connect(action, &QAction::triggered, m_widget,
                     [this, command] { runGuarded([&] { OnSysCommand(command); }); });
    m_widget->addAction(action);
    return true;
}

QWidget* Window::GetDlgItem(int id) const {
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.data();
}

void Window::ShowItem(int id, bool show) {
    if (QWidget* item = GetDlgItem(id))
        item->setVisible(show);
}

void Window::EnableItem(int id, bool enable) {
    if (QWidget* item = GetDlgItem(id))
        item->setEnabled(enable);
}

bool Window::IsItemVisible(int id) const {
    const QWidget* item = GetDlgItem(id);
    // isVisible is false when the control or any of its parents is hidden.
    return item && item->isVisible();
}

bool Window::IsItemEnabled(int id) const {
    const QWidget* item = GetDlgItem(id);
    return item && item->isEnabled();
}

void Window::SetItemText(int id, const QString& text) {
    setControlText(GetDlgItem(id), text);
}

QString Window::GetItemText(int id) const {
    return controlText(GetDlgItem(id));
}

void Window::ShowWindow(bool show) {
    if (m_widget)
        m_widget->setVisible(show);
}

bool Window::IsWindowVisible() const {
    return m_widget && m_widget->isVisible();
}

void Window::EnableWindow(bool enable) {
    if (m_widget)
        m_widget->setEnabled(enable);
}

bool Window::IsWindowEnabled() const {
    return m_widget && m_widget->isEnabled();
}

void Window::SetWindowText(const QString& text) {
    if (m_widget)
        m_widget->setWindowTitle(text);
}

QString Window::GetWindowText() const {
    return m_widget ? m_widget->windowTitle() : QString();
}

void Window::SetIcon(const QIcon& icon) {
    if (m_widget)
        m_widget->setWindowIcon(icon);
}

int Window::SetTimer(int timerId, int milliseconds) {
    if (!m_widget)
        return 0;
    // Setting an id again replaces its timer, with the new interval.
    KillTimer(timerId);
    // The timer is a child of the widget named by its id, so it ends with the window and KillTimer
    // finds it by name.
    auto* timer = new QTimer(m_widget);
    timer->setObjectName(timerName(timerId));
    QObject::connect(timer, &QTimer::timeout, m_widget,
                     [this, timerId] { runGuarded([&] { OnTimer(timerId); }); });
    timer->start(milliseconds);
    return timerId;
}

bool Window::KillTimer(int timerId) {
    if (!m_widget)
        return false;
    auto* timer = m_widget->findChild<QTimer*>(timerName(timerId), Qt::FindDirectChildrenOnly);
    if (!timer)
        return false;
    timer->stop();
    timer->deleteLater();
    // deleteLater removes the timer only later, so its name is cleared now; a HasTimer or SetTimer
    // right after must not find the stopped timer.
    timer->setObjectName(QString());
    return true;
}

bool Window::HasTimer(int timerId) const {
    return m_widget && m_widget->findChild<QTimer*>(timerName(timerId), Qt::FindDirectChildrenOnly);
}

} // namespace ui
