/*
 * Runs one firmware update through a link, prompt and progress bar it holds by reference. Run
 * loads the HEX image for the fixed chip and takes the run of used code bytes that FindFlashRun
 * returns. ProgramRun then erases the pages and has ProgramRow write, read back and compare each
 * row, adding errors, warnings and messages to the Outcome passed down. Exceptions from the link
 * during programming are caught in Run and counted as one error. Conclude then either sends
 * VerifyOK and offers a restart, or shows the collected messages and offers to verify anyway.
 */
#include "firmware/CFirmwareUpdate.h"

#include "firmware/CFlashLink.h"
#include "firmware/CHexFile.h"
#include "firmware/CPicDevice.h"
#include "firmware/CUpdateProgress.h"
#include "firmware/CUserPrompt.h"
#include "firmware/FlashGeometry.h"
#include "firmware/RowComparison.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <utility>

namespace {
// The text is built in a 100-character buffer, so snprintf cuts off anything longer.
std::string AddressText(const char* format, uint32_t address) {
    char text[100];
    std::snprintf(text, sizeof text, format, address);
    return text;
}
} // namespace

CFirmwareUpdate::CFirmwareUpdate(CFlashLink& link, CUserPrompt& prompt, CUpdateProgress& progress)
    : m_link(link), m_prompt(prompt), m_progress(progress) {}

CFirmwareUpdate::Outcome CFirmwareUpdate::Run(const std::string& path) {
    Outcome outcome;
    CPicDevice device;
    device.Init24FJ64GB002();
    CHexFile image(m_prompt);
    // When loading fails, the returned Outcome keeps loaded false and zero errors, and Conclude is
    // not reached.
    if (!image.Load(path, device))
        return outcome; // the loader has shown why; nothing goes to the box
    outcome.loaded = true;

    const std::optional<FLASH_RANGE> run = FindFlashRun(image.m_Used);
    if (!run) {
        // Nothing above the bootloader: a VerifyOK would confirm whatever the box holds now.
        m_prompt.ShowMessage("The file holds no firmware for the ZERB-20 : [" + path + "]");
        return outcome;
    }
    // The range is counted in rows, matching the row index that ProgramRun passes to SetPos.
    m_progress.SetRange(static_cast<int>(FlashGeometry::RowCount(run->m_nLength)));
    // A vanished port or a failed send stops the programming like a refused command.
    try {
        ProgramRun(image, *run, outcome);
    } catch (const std::exception& error) {
        ++outcome.errors;
        outcome.messages.emplace_back(error.what());
    }
    // Conclude also runs after an exception, so the user still sees the failure report and gets
    // the choice to verify anyway.
    Conclude(outcome);
    return outcome;
}

void CFirmwareUpdate::ProgramRun(const CHexFile& image, const FLASH_RANGE& run, Outcome& outcome) {
    // EraseFlash takes the page count as one byte. A refused erase stops the update before any row
    // is written.
    const auto pages = static_cast<uint8_t>(FlashGeometry::PageCount(run.m_nLength));
    if (!m_link.EraseFlash(pages, FlashGeometry::ProgramAddress(run.m_nStart))) {
        ++outcome.errors;
        outcome.messages.emplace_back("Error: Failed erasing flash memory");
        return;
    }
    const uint32_t rows = FlashGeometry::RowCount(run.m_nLength);
    for (uint32_t row = 0; row < rows; ++row) {
        // The bar shows the rows done before this one.
        m_progress.SetPos(static_cast<int>(row));
        // Only a failed write or read stops the loop; byte mismatches are counted and the next row
        // follows.
        if (!ProgramRow(image, run, row, outcome))
            return;
    }
}

bool CFirmwareUpdate::ProgramRow(const CHexFile& image, const FLASH_RANGE& run, uint32_t row,
                                 Outcome& outcome) {
    // start is a byte offset into the image; ProgramAddress turns it into the address the link
    // expects.
    const uint32_t start = run.m_nStart + FlashGeometry::kRowBytes * row;
    const uint32_t address = FlashGeometry::ProgramAddress(start);
    std::array<uint8_t, FlashGeometry::kRowBytes> written;
    std::array<uint8_t, FlashGeometry::kRowBytes> read;
    // Bytes past the run's end keep FF in the row that is sent.
    written.fill(0xFF);
    read.fill(0xFF);
    // Only the bytes left in the run are copied. If kRowBytes is 256, a run of 600 bytes copies
    // 256, 256 and then 88.
    const uint32_t count = std::min(FlashGeometry::kRowBytes, run.m_nStart + run.m_nLength - start);
    for (uint32_t p = 0; p < count; ++p)
        written[p] = static_cast<uint8_t>(image.m_Code[start + p] & 0xFF);

    if (!m_link.WriteFlashRow(address, written.data())) {
        ++outcome.errors;
        outcome.messages.push_back(
            AddressText("Error: Failed writing to flash memory at adress [%xh]", address));
        return false;
    }
    if (!m_link.ReadFlashRow(address, read.data())) {
        ++outcome.errors;
        outcome.messages.push_back(
            AddressText("Error: Failed reading from flash memory at adress [%xh]", address));
        return false;
    }
    // Only the first count bytes are compared. Each wrong byte adds one error, and the
    // comparison's warnings are added as they come.
    const RowComparison comparison = CompareRow(start, written.data(), read.data(), count);
    outcome.warnings += comparison.warnings;
    if (!comparison.wrong.empty()) {
        outcome.errors += static_cast<int>(comparison.wrong.size());
        for (std::string& line : VerifyFailureLines(address, comparison.wrong))
            outcome.messages.push_back(std::move(line));
    }
    return true;
}

void CFirmwareUpdate::Conclude(Outcome& outcome) {
    if (outcome.errors == 0) {
        bool confirmed = false;
        try {
            // Per the link's contract, this is true even when the box did not answer.
            confirmed = m_link.SendVerifyOK();
            if (!confirmed)
                outcome.messages.emplace_back("Error: Sending VerifyOK failed.");
        } catch (const std::exception& error) {
            outcome.messages.emplace_back(error.what());
        }
        if (confirmed) {
            try {
                if (m_prompt.AskYesNo("ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"))
                    m_link.SendRestart();
            } catch (const std::exception& error) {
                // A failure here is only shown; the Outcome is left as it was.
                ReportFailure({error.what()});
            }
            return;
        }
    }

    // Reached when there were errors, or when VerifyOK was refused or threw.
    ReportFailure(outcome.messages);
    try {
        if (m_prompt.AskYesNo("Verify anyhow?")) {
            // The result of this VerifyOK is not checked.
            m_link.SendVerifyOK();
            if (m_prompt.AskYesNo("Restart ZERB-20?"))
                m_link.SendRestart();
        }
    } catch (const std::exception& error) {
        ReportFailure({error.what()});
    }
}

void CFirmwareUpdate::ReportFailure(const std::vector<std::string>& messages) {
    m_prompt.ShowMessage(FailureReport(messages));
}
