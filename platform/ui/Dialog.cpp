#include "platform/ui/Dialog.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace ui {
namespace {

std::function<void(Dialog&)> g_modalHook;

} // namespace

// The Qt window of a Dialog: Esc and the close box reach OnCancel, which decides. Enter that no
// control took presses the template's default button, never one Qt picked in its place, so a window
// without one (the main window) ignores it. Shift+F10 asks for the context menu as the Menu key does.
class DialogWidget : public QDialog {
public:
    DialogWidget(Dialog& owner, QWidget* parent) : QDialog(parent), m_owner(owner) {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if ((old && old->window() == this) || (now && now->window() == this))
                KeepDefaultLook();
        });
    }
    // The controls go after this object: their focus changes must not reach it.
    ~DialogWidget() override { disconnect(m_focusWatch); }

    void reject() override {
        runGuarded([this] { m_owner.OnCancel(); });
    }

    void setVisible(bool visible) override {
        QDialog::setVisible(visible);
        KeepDefaultLook();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

    // A focused push button takes Enter itself; only what no control took arrives here.
    void keyPressEvent(QKeyEvent* event) override {
        if (IsEnterKey(*event)) {
            QPushButton* button = TemplateDefaultButton(m_owner);
            if (button && button->isVisible() && button->isEnabled())
                button->click();
            return;
        }
        if (IsContextMenuKey(*event)) {
            RequestContextMenu(this);
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void KeepDefaultLook() {
        if (isVisible() && !TemplateDefaultButton(m_owner))
            ShowOnlyFocusedButtonAsDefault(this);
    }

    Dialog& m_owner;
    QMetaObject::Connection m_focusWatch;
};

Dialog::~Dialog() {
    DestroyWidget();
}

int Dialog::DoModal() {
    QWidget* owner = mainWindow() && mainWindow() != this ? dialogOwner() : nullptr;
    auto* widget = new DialogWidget(*this, owner);
    m_modal = true;
    m_result = IDCANCEL;
    m_ended = false;
    widget->setModal(true);
    if (!CreateFromTemplate(widget) || !HasWindow()) {
        m_modal = false;
        DestroyWidget();
        return m_result;
    }
    if (g_modalHook) {
        QTimer::singleShot(0, widget, [this] {
            if (g_modalHook)
                g_modalHook(*this);
        });
    }
    if (!m_ended)
        widget->exec();
    m_modal = false;
    DestroyWidget();
    return m_result;
}

bool Dialog::Create(QWidget* owner) {
    auto* widget = new DialogWidget(*this, owner);
    m_modal = false;
    return CreateFromTemplate(widget) && HasWindow();
}

void Dialog::DestroyWindow() {
    DestroyWidget();
}

void Dialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    auto* dialog = qobject_cast<QDialog*>(widget());
    if (!dialog)
        return;
    if (m_modal)
        dialog->done(result);
    else
        dialog->hide();
}

void Dialog::OnOK() {
    if (UpdateData(true))
        EndDialog(IDOK);
}

void Dialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool Dialog::OnUnmappedCommand(int id, Notify notify) {
    if (notify != Notify::Clicked)
        return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void setModalHook(std::function<void(Dialog&)> hook) {
    g_modalHook = std::move(hook);
}

} // namespace ui
