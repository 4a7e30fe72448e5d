#pragma once

#include "firmware/CUserPrompt.h"

#include <deque>
#include <string>
#include <vector>

// Records every message and question; questions take the scripted answers in order, then No.
class RecordingPrompt : public CUserPrompt {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};
