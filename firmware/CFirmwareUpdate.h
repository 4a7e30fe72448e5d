#pragma once

#include "firmware/FLASH_RANGE.h"

#include <cstdint>
#include <string>
#include <vector>

class CFlashLink;
class CHexFile;
class CUpdateProgress;
class CUserPrompt;

// Loads a HEX file, programs it above the bootloader row by row with read-back, confirms it to
// the bootloader and offers a restart. Closing the link afterwards is the caller's part.
class CFirmwareUpdate {
public:
    CFirmwareUpdate(CFlashLink& link, CUserPrompt& prompt, CUpdateProgress& progress);

    struct Outcome {
        bool loaded = false;
        int errors = 0;
        int warnings = 0;
        std::vector<std::string> messages;
    };

    Outcome Run(const std::string& path);

private:
    void ProgramRun(const CHexFile& image, const FLASH_RANGE& run, Outcome& outcome);
    bool ProgramRow(const CHexFile& image, const FLASH_RANGE& run, uint32_t row, Outcome& outcome);
    void Conclude(Outcome& outcome);
    void ReportFailure(const std::vector<std::string>& messages);

    CFlashLink& m_link;
    CUserPrompt& m_prompt;
    CUpdateProgress& m_progress;
};
