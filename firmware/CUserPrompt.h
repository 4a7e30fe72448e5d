#pragma once

#include <string>

// The message boxes of the firmware update, so the loader and the update sequence stay free of
// the window layer and tests can read and answer them.
class CUserPrompt {
public:
    virtual ~CUserPrompt() = default;
    // An OK box; returns when the user has closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};
