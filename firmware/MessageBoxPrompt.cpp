/*
 * Shows the update's prompts as application message boxes. AskYesNo is true only for IDYES, so any
 * other result counts as No.
 */
#include "firmware/MessageBoxPrompt.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

void MessageBoxPrompt::ShowMessage(const std::string& text) {
    ui::messageBox(QString::fromStdString(text), ui::Buttons::Ok);
}

bool MessageBoxPrompt::AskYesNo(const std::string& text) {
    return ui::messageBox(QString::fromStdString(text), ui::Buttons::YesNo) == ui::IDYES;
}
