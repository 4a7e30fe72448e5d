#pragma once

#include "firmware/CUserPrompt.h"

// The firmware update's messages as the application's message boxes.
class MessageBoxPrompt : public CUserPrompt {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};
