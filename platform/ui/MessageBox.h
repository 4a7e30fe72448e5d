#pragma once

#include <QString>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo };
// Default: exclamation for an OK-only box, question for the others.
enum class Icon { Default, Exclamation, Question, Information, Error };

struct MessageBoxRequest {
    QString caption{};
    QString text{}; // "\r\n" is a line break
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::Exclamation;
};

// Shows message boxes; tests replace it so that no modal window ever blocks them.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Answers IDOK, IDCANCEL, IDYES or IDNO.
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// The application's message box, captioned with the application's name.
int messageBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::Default);

// Null puts the Qt message box back.
void setMessageBoxService(MessageBoxService* service);
MessageBoxService& messageBoxService();

} // namespace ui
