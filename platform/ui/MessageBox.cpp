#include "platform/ui/MessageBox.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogTemplate.h"

#include <QApplication>
#include <QMessageBox>

namespace ui {
namespace {

class QtMessageBoxService : public MessageBoxService {
public:
    int Show(const MessageBoxRequest& request) override {
        QMessageBox box(dialogOwner());
        box.setWindowTitle(request.caption);
        QString text = request.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
        switch (request.icon) {
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case Icon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        default:
            box.setIcon(QMessageBox::Warning);
            break;
        }
        switch (request.buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Ok:
            return IDOK;
        default:
            // Esc or the close box: No for a question, as the old box offered no other way out.
            return request.buttons == Buttons::YesNo ? IDNO
                                                     : (request.buttons == Buttons::Ok ? IDOK : IDCANCEL);
        }
    }
};

QtMessageBoxService& qtService() {
    static QtMessageBoxService service;
    return service;
}

MessageBoxService* g_service = nullptr;

} // namespace

int messageBox(const QString& text, Buttons buttons, Icon icon) {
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
