/*
 * Runs CFirmwareUpdate against FakeFlashLink with scripted prompt answers and faults, and checks
 * what reaches the box: one erase over the pages the firmware run covers, each 256-byte row
 * written and read back, then VerifyOK and a restart question. Word addresses are image bytes over
 * two, so row n of a run from byte 0x2800 goes to 0x1400 + (n-1) * 128. On a failure one message
 * starting with kFailed lists the errors, then the user is asked whether to verify anyhow and, if
 * yes, whether to restart.
 */
#include "firmware/CFirmwareUpdate.h"
#include "firmware/CUpdateProgress.h"

#include "FakeFlashLink.h"
#include "HexText.h"
#include "RecordingPrompt.h"
#include "TempFile.h"

#include <gtest/gtest.h>

using namespace HexText;

namespace {
const std::string kCompleted = "ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?";
const std::string kFailed = "ZERB-20 Update FAILED:\r\n";

// Keeps every range and position the update sets, in call order.
class RecordingProgress : public CUpdateProgress {
public:
    void SetRange(int maximum) override { ranges.push_back(maximum); }
    void SetPos(int position) override { positions.push_back(position); }
    std::vector<int> ranges;
    std::vector<int> positions;
};

// Gives each image byte a value from its index; as 13 is odd, any 256 consecutive indices get 256
// different values, so a byte landing at the wrong place is seen.
uint8_t Pattern(uint32_t i) {
    return static_cast<uint8_t>(i * 13 + 5);
}

class FirmwareUpdate : public testing::Test {
protected:
    // Writes the hex text to a temporary file and runs a fresh update over the fixture's link,
    // prompt and progress, which keep what the run did.
    CFirmwareUpdate::Outcome Run(const std::string& hex) {
        const TempFile file(hex);
        CFirmwareUpdate update(link, prompt, progress);
        return update.Run(file.Path());
    }

    FakeFlashLink link;
    RecordingPrompt prompt;
    RecordingProgress progress;
};
} // namespace

TEST_F(FirmwareUpdate, FullImageIsErasedWrittenReadBackAndConfirmed) {
    prompt.answers = {true};
    const auto outcome = Run(FullImage());
    EXPECT_EQ(outcome.errors, 0);
    ASSERT_EQ(link.erases.size(), 1u);
    // The image runs from byte 0x2800 to 0x153F0, 76784 bytes: 76784 / 2048 is about 37.49, so 38
    // pages, and 76784 / 256 is about 299.94, so 300 rows.
    EXPECT_EQ(link.erases[0].pages, 38);
    EXPECT_EQ(link.erases[0].address, 0x1400u);
    EXPECT_EQ(link.rowsWritten, 300);
    EXPECT_EQ(link.rowsRead, 300);
    EXPECT_EQ(link.writeAddresses.front(), 0x1400u);
    EXPECT_EQ(link.writeAddresses.back(), 0x1400u + 299 * 128);
    EXPECT_EQ(progress.ranges, std::vector<int>{300});
    ASSERT_EQ(progress.positions.size(), 300u);
    // Progress counts rows from 0, one position per row.
    EXPECT_EQ(progress.positions.front(), 0);
    EXPECT_EQ(progress.positions.back(), 299);
    EXPECT_EQ(link.verifyOks, 1);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{kCompleted});
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(link.restarts, 1);
    // Byte 0x27FF, just below the first row, was neither erased nor written.
    EXPECT_FALSE(link.flash.contains(0x27FF));
    for (uint32_t i = 0x2800; i < 0x153F0; ++i)
        ASSERT_EQ(link.flash[i], FullImageByte(i)) << i;
    // 300 rows of 256 reach 16 bytes past the image: sent as 0xFF.
    EXPECT_EQ(link.flash[0x153F0], 0xFF);
}

// A file with nothing to write above the bootloader holds no firmware for the box: a VerifyOK
// would confirm whatever the box's flash holds, so nothing at all is sent.
TEST_F(FirmwareUpdate, FileWithoutFirmwareSendsNothing) {
    struct Case {
        const char* what;
        std::string hex;
    };
    const Case cases[] = {
        {"only the end record", End()},
        {"only bootloader records", Data(0x100, {1, 2, 3}) + End()},
        {"bootloader records up to its last byte", Span(0x2700, 0x2800, Pattern) + End()},
        {"only configuration words", UpperAddress(1) + Data(0x57F0, {0xA5, 0x00, 0x00, 0x00}) + End()},
        {"only a record between code and configuration", UpperAddress(1) + Data(0x5400, {1, 2}) + End()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFlashLink box;
        RecordingPrompt answers;
        // Three yes answers stand ready, so a question asked by mistake would be answered and the
        // run would go on to send.
        answers.answers = {true, true, true};
        RecordingProgress bar;
        const TempFile file(c.hex);
        const auto outcome = CFirmwareUpdate(box, answers, bar).Run(file.Path());
        EXPECT_TRUE(outcome.loaded);
        EXPECT_EQ(
            answers.messages,
            std::vector<std::string>{"The file holds no firmware for the ZERB-20 : [" + file.Path() + "]"});
        EXPECT_EQ(answers.questions, std::vector<std::string>{}) << "neither success nor \"Verify anyhow?\"";
        EXPECT_TRUE(box.erases.empty());
        EXPECT_EQ(box.rowsWritten, 0);
        EXPECT_EQ(box.rowsRead, 0);
        EXPECT_EQ(box.verifyOks, 0);
        EXPECT_EQ(box.restarts, 0);
        EXPECT_TRUE(bar.ranges.empty());
    }
}

TEST_F(FirmwareUpdate, RunOf2049BytesEndsInAOneByteRow) {
    // Row 9 carries byte 2048 alone, so position 1 of its read-back is outside what was written.
    link.corruptions = {{9, 1, 0x12}}; // beyond the one byte the last row carries: not compared
    const auto outcome = Run(Data(0, {9}) + Span(0x2800, 0x2800 + 2049, Pattern) + End());
    EXPECT_EQ(outcome.errors, 0);
    ASSERT_EQ(link.erases.size(), 1u);
    // 2049 bytes pass one 2048-byte page by one byte, so two pages are erased; 8 full rows hold
    // 2048 bytes and row 9 takes the last.
    EXPECT_EQ(link.erases[0].pages, 2);
    EXPECT_EQ(link.rowsWritten, 9);
    EXPECT_EQ(link.flash[0x2800 + 2048], Pattern(2048));
    for (uint32_t i = 0x2800 + 2049; i < 0x2800 + 9 * 256; ++i)
        ASSERT_EQ(link.flash[i], 0xFF) << i;
    EXPECT_FALSE(link.flash.contains(0)) << "the bootloader area is never written";
}

TEST_F(FirmwareUpdate, RunStartingAt0x2A03) {
    const auto outcome = Run(Span(0x2A03, 0x2A03 + 300, Pattern) + End());
    EXPECT_EQ(outcome.errors, 0);
    ASSERT_EQ(link.erases.size(), 1u);
    // Byte 0x2A03 halves, rounding down, to word 0x1501, and 300 bytes need two rows, the second
    // 128 words on.
    EXPECT_EQ(link.erases[0].address, 0x1501u);
    EXPECT_EQ(link.writeAddresses, (std::vector<uint32_t>{0x1501, 0x1581}));
}

TEST_F(FirmwareUpdate, PhantomAndBlankMismatchesPassWrongBytesFail) {
    // Both bytes were sent as 0xFF but read back as 0x00; such mismatches add to the warnings, not
    // the errors.
    link.corruptions = {{1, 3, 0x00}, {1, 2, 0x00}}; // written 0xFF at 0x2802 and 0x2803
    auto outcome = Run(Span(0x2800, 0x2900, [](uint32_t) -> uint8_t { return 0xFF; }) + End());
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(outcome.warnings, 1);
    EXPECT_EQ(prompt.questions, std::vector<std::string>{kCompleted});
}

TEST_F(FirmwareUpdate, WrongBytesInRowsOneAndFiveAreReportedAndEveryRowWritten) {
    // Row 1 byte 6 is word 0x1400 + 3, row 5 starts at 0x1400 + 4 * 128 = 0x1600, and its byte 255
    // is word 0x167F; each wrong byte counts one error.
    link.corruptions = {{1, 6, 0x13}, {5, 0, 0x00}, {5, 255, 0x77}};
    // No to Verify anyhow ends the run without VerifyOK or restart.
    prompt.answers = {false};
    const auto outcome =
        Run(Span(0x2800, 0x2800 + 8 * 256, [](uint32_t) -> uint8_t { return 0x12; }) + End());
    EXPECT_EQ(link.rowsWritten, 8);
    EXPECT_EQ(link.rowsRead, 8);
    EXPECT_EQ(outcome.errors, 3);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{
                  kFailed + "Error: Failed verifying flash memory at base adress [1400h]. 1 bytes wrong.\r\n"
                            "     Adr:[1403h] Wr:[12h] Rd:[13h]\r\n"
                            "Error: Failed verifying flash memory at base adress [1600h]. 2 bytes wrong.\r\n"
                            "     Adr:[1600h] Wr:[12h] Rd:[0h]\r\n"
                            "     Adr:[167fh] Wr:[12h] Rd:[77h]\r\n"});
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Verify anyhow?"});
    EXPECT_EQ(link.verifyOks, 0);
    EXPECT_EQ(link.restarts, 0);
}

TEST_F(FirmwareUpdate, FailedReadBackOfRowThreeStopsTheRows) {
    link.failRead = 3;
    prompt.answers = {true, true};
    Run(Span(0x2800, 0x2800 + 5 * 256, Pattern) + End());
    // The third read fails at 0x1400 + 2 * 128 = 0x1500, and no further row is written after it.
    EXPECT_EQ(link.rowsWritten, 3);
    EXPECT_EQ(
        prompt.messages,
        std::vector<std::string>{kFailed + "Error: Failed reading from flash memory at adress [1500h]\r\n"});
    EXPECT_EQ(prompt.questions, (std::vector<std::string>{"Verify anyhow?", "Restart ZERB-20?"}));
    EXPECT_EQ(link.verifyOks, 1);
    EXPECT_EQ(link.restarts, 1);
    // Byte 0x2900 is in row 2, written and checked before the failing read.
    EXPECT_EQ(link.flash[0x2900], Pattern(0x2900)) << "rows before the failure stay written";
}

TEST_F(FirmwareUpdate, FailedWriteAndFailedErase) {
    link.failWrite = 2;
    Run(Span(0x2800, 0x2800 + 5 * 256, Pattern) + End());
    EXPECT_EQ(link.rowsWritten, 2);
    // One read for two writes shows each row is read back before the next is written.
    EXPECT_EQ(link.rowsRead, 1);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{
                                   kFailed + "Error: Failed writing to flash memory at adress [1480h]\r\n"});

    FakeFlashLink refusing;
    refusing.eraseResult = false;
    RecordingPrompt prompt2;
    const TempFile file(Span(0x2800, 0x2900, Pattern) + End());
    // The refused erase stops the run before any row, with only the verify question after it.
    CFirmwareUpdate(refusing, prompt2, progress).Run(file.Path());
    EXPECT_EQ(refusing.rowsWritten, 0);
    EXPECT_EQ(prompt2.messages, std::vector<std::string>{kFailed + "Error: Failed erasing flash memory\r\n"});
    EXPECT_EQ(prompt2.questions, std::vector<std::string>{"Verify anyhow?"});
}

TEST_F(FirmwareUpdate, VerifyOKAnsweredWithAnotherCommand) {
    link.verifyResult = false;
    // Yes to Verify anyhow sends VerifyOK a second time; no to the restart question keeps
    // SendRestart from being called.
    prompt.answers = {true, false};
    Run(Span(0x2800, 0x2900, Pattern) + End());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kFailed + "Error: Sending VerifyOK failed.\r\n"});
    EXPECT_EQ(prompt.questions, (std::vector<std::string>{"Verify anyhow?", "Restart ZERB-20?"}));
    EXPECT_EQ(link.verifyOks, 2);
    EXPECT_EQ(link.restarts, 0);
}

TEST_F(FirmwareUpdate, DeviceExceptionIsReportedLikeAnyOtherError) {
    link.throwAtWrite = 2;
    const auto outcome = Run(Span(0x2800, 0x2800 + 4 * 256, Pattern) + End());
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(link.rowsWritten, 2);
    // The exception's text becomes the error line, and the run stops at the throwing row with one
    // error.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{kFailed + "The device was removed.\r\n"});
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Verify anyhow?"});

    FakeFlashLink throwing;
    throwing.throwAtVerify = true;
    RecordingPrompt prompt2;
    const TempFile file(Span(0x2800, 0x2900, Pattern) + End());
    CFirmwareUpdate(throwing, prompt2, progress).Run(file.Path());
    EXPECT_EQ(prompt2.messages, std::vector<std::string>{kFailed + "Verify send failed.\r\n"});
}

TEST_F(FirmwareUpdate, LoadFailureSendsNothing) {
    // Without the end record the load fails, and only the loader's message is shown.
    const auto outcome = Run(Span(0x2800, 0x2900, Pattern)); // no end record
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Failure in hex file..."});
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_TRUE(link.erases.empty());
    EXPECT_EQ(link.verifyOks, 0);
    EXPECT_TRUE(progress.ranges.empty());
}

TEST_F(FirmwareUpdate, GapInsideTheRunIsWrittenAsErased) {
    // Bytes 0x2802 to 0x280F lie between the records inside one run, so they are sent as 0xFF.
    Run(Data(0x2800, {1, 2}) + Data(0x2810, {3}) + End());
    EXPECT_EQ(link.flash[0x2801], 2);
    EXPECT_EQ(link.flash[0x2805], 0xFF);
    EXPECT_EQ(link.flash[0x2810], 3);
}
