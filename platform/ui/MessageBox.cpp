/*
 * Shows the application's message boxes through a replaceable service and maps their answers to
 * dialog ids. messageBox puts up the arrow cursor for the duration, fills in a default icon and
 * captions the request with the application name. It then hands the request to messageBoxService,
 * which is the service set by setMessageBoxService or else the Qt one. The Qt service uses a
 * scrolling box for text too tall for the owner's screen and a QMessageBox otherwise. Both
 * translate icon, buttons and the pressed button through the same helper functions.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScrollingMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

namespace ui {
namespace {

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Error:
        return QMessageBox::Critical;
    // Exclamation, and Default if a request reaches the service with it, show as a warning.
    default:
        return QMessageBox::Warning;
    }
}

QMessageBox::StandardButtons boxButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton defaultButton(Buttons buttons) {
    return buttons == Buttons::YesNo ? QMessageBox::Yes : QMessageBox::Ok;
}

// pressed is the standard button value the box returns. Any other value, such as Cancel, falls to
// the default case: an OkCancel box then answers IDCANCEL.
int answerOf(int pressed, Buttons buttons) {
    switch (pressed) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Esc or the close box: No for a question, as the old box offered no other way out.
        return buttons == Buttons::YesNo ? IDNO : (buttons == Buttons::Ok ? IDOK : IDCANCEL);
    }
}

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override {
        QWidget* owner = dialogOwner();
        QString text = request.text;
        // Request text uses "\r\n" as its line break, while the box wants plain "\n".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A text taller than the screen would push the buttons out of reach.
        if (ScrollingMessageBox::IsTooTall(text, QApplication::font("QMessageBox"),
                                           owner ? owner->screen() : nullptr)) {
            // QDialogButtonBox and QMessageBox share the values of their standard buttons.
            ScrollingMessageBox box(
                owner, request.caption, text, boxIcon(request.icon),
                QDialogButtonBox::StandardButtons(boxButtons(request.buttons).toInt()),
                static_cast<QDialogButtonBox::StandardButton>(defaultButton(request.buttons)));
            return answerOf(box.Run(), request.buttons);
        }
        QMessageBox box(owner);
        box.setWindowTitle(request.caption);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        box.setIcon(boxIcon(request.icon));
        box.setStandardButtons(boxButtons(request.buttons));
        if (request.buttons != Buttons::Ok)
            box.setDefaultButton(defaultButton(request.buttons));
        return answerOf(box.exec(), request.buttons);
    }
};

QtMessageBoxService& qtService() {
    static QtMessageBoxService service;
    return service;
}

MessageBoxService* g_service = nullptr;

} // namespace

namespace {

// A box asks the user something, even in the middle of work that shows the wait cursor: the
// arrow over it while it is up.
class ArrowWhileAsking {
public:
    // Only an existing override, such as a wait cursor, is covered. Without one the box already
    // shows the normal cursor and nothing is pushed, so the destructor restores only what was
    // pushed here.
    ArrowWhileAsking() : m_overridden(QApplication::overrideCursor() != nullptr) {
        if (m_overridden)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~ArrowWhileAsking() {
        if (m_overridden)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_overridden;
};

} // namespace

int messageBox(const QString& text, Buttons buttons, Icon icon) {
    const ArrowWhileAsking arrow;
    if (icon == Icon::Default)
        icon = buttons == Buttons::Ok ? Icon::Exclamation : Icon::Question;
    return messageBoxService().Show({applicationName(), text, buttons, icon});
}

void setMessageBoxService(MessageBoxService* service) {
    g_service = service;
}

MessageBoxService& messageBoxService() {
    return g_service ? *g_service : qtService();
}

} // namespace ui
