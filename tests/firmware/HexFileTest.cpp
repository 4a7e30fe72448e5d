/*
 * Tests CHexFile::Load on Intel hex text: a table of small files loaded for the box chip checks
 * the return value, every prompt message, the stored file name and the code, used, configuration
 * and data images, and further tests cover checksum reports, paths that are not files, reloading,
 * and the address rules of other PIC families set up by hand. Each byte of m_Code has a flag in
 * m_Used telling whether a record wrote it, and bytes no record wrote hold 0xFF.
 */
#include "firmware/CHexFile.h"

#include "HexText.h"
#include "RecordingPrompt.h"
#include "TempFile.h"
#include "tests/support/WatchedFifo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace HexText;

namespace {
// Configuration masks Load is expected to report for the box chip, whatever the file holds.
const std::vector<uint32_t> kBoxMasks = {0xFF, 0x00, 0x1F, 0xEF, 0xF7, 0xFF, 0xDF, 0x7B};
// With no configuration record the eight configuration bytes stay 0xFF.
const std::vector<uint32_t> kBlankConfig(8, 0xFF);

// The box's chip, as set up by Init24FJ64GB002.
CPicDevice BoxChip() {
    CPicDevice device;
    device.Init24FJ64GB002();
    return device;
}

struct LoadCase {
    const char* name;
    std::string content;
    bool result;
    std::vector<std::string> messages;
    // Cases without a check test only the result, the messages and the shared rules in LoadCases.
    std::function<void(const CHexFile&)> check = [](const CHexFile&) {};
};

// Turns a braced list into a vector of uint32_t, the type the images are compared as.
std::vector<uint32_t> Bytes(std::initializer_list<uint32_t> values) {
    return values;
}

std::vector<LoadCase> Cases() {
    return {
        {"empty file",
         "",
         false,
         {"Failure in hex file..."},
         [](const CHexFile& hex) {
             // An empty file has no end record, so it fails like any file that stops early.
             EXPECT_TRUE(hex.m_Code.empty());
             EXPECT_TRUE(hex.m_Config.empty());
         }},
        {"no end record",
         Data(0x2800, {1, 2, 3}),
         false,
         {"Failure in hex file..."},
         [](const CHexFile& hex) {
             // Records read before the failure stay in the code image: three bytes at 0x2800 make
             // it 0x2803 long.
             ASSERT_EQ(hex.m_Code.size(), 0x2803u);
             EXPECT_EQ(hex.m_Code[0x2802], 3u);
             EXPECT_TRUE(hex.m_Config.empty()) << "no finishing steps after a failure";
         }},
        {"carriage return before line feed",
         ":020000000102FB\r\n:00000001FF\r\n",
         true,
         {},
         [](const CHexFile& hex) {
             // The checksum of :020000000102FB is the two's complement of 02 + 01 + 02 = 05, which
             // is FB; the CR before LF is taken as part of the line end.
             EXPECT_EQ(hex.m_Code, Bytes({1, 2}));
         }},
        {"line without a final line feed", ":020000000102FB\n:00000001FF", true, {}},
        {"blank before the line end", ":020000000102FB \n:00000001FF\n", false, {"Failure in hex file..."}},
        {"blank before carriage return",
         ":020000000102FB \r\n:00000001FF\n",
         false,
         {"Failure in hex file..."}},
        {"line without colon", "020000000102FB\n:00000001FF\n", false, {"Failure in hex file..."}},
        {"short line", ":020000000102F\n:00000001FF\n", false, {"Failure in hex file..."}},
        {"non-hex character in a field", ":0200000001G2FB\n:00000001FF\n", false, {"Failure in hex file..."}},
        {"non-hex byte count", ":0G0000000102FB\n:00000001FF\n", false, {"Failure in hex file..."}},
        {"lower-case digits",
         ":02000000abcd86\n:00000001ff\n",
         true,
         {},
         [](const CHexFile& hex) {
             // Lower-case hex is read: 02 + AB + CD = 0x17A, whose low byte 7A negates to the
             // checksum 86.
             EXPECT_EQ(hex.m_Code, Bytes({0xAB, 0xCD}));
         }},
        {"text after the end record is never read",
         Data(0, {7}) + End() + "\ngarbage\n" + Data(2, {9}),
         true,
         {},
         [](const CHexFile& hex) { EXPECT_EQ(hex.m_Code, Bytes({7})); }},
        {"end record data bytes are ignored", Record(1, 0, {0x55, 0x66}), true, {}},
        {"type 02", Record(2, 0, {0x10, 0x00}) + End(), false, {"unknown record type: 2"}},
        {"type 05", Record(5, 0, {0, 0, 0, 0}) + End(), false, {"unknown record type: 5"}},
        {"type 04 without its second byte",
         Record(4, 0, {0x00}) + Data(0, {1}) + End(),
         false,
         {"Failure in hex file..."}},
        {"type 04 moves into the configuration region",
         Record(4, 0, {0x00, 0x01}) + Data(0x57F0, {0x11, 0x22, 0x33, 0x44}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // UpperAddress(1) adds 0x10000, putting the record at byte 0x157F0, the start of the
             // configuration region, so no code byte is written.
             EXPECT_TRUE(hex.m_Code.empty());
             // Narrowing moves each word's two low bytes down and leaves the rest where it was.
             EXPECT_EQ(hex.m_Config, Bytes({0x11, 0x22, 0x33, 0x44, 0xFF, 0xFF, 0xFF, 0xFF}));
             EXPECT_EQ(hex.m_ConfigMask, kBoxMasks);
         }},
        {"record between code and configuration is dropped",
         UpperAddress(1) + Data(0x5400, {1, 2}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // Byte 0x15400 lies past the code image and before the configuration, so the record
             // is dropped with no message.
             EXPECT_TRUE(hex.m_Code.empty());
             EXPECT_EQ(hex.m_Config, kBlankConfig);
         }},
        {"record at a huge address is dropped",
         UpperAddress(0xFFFF) + Data(0xFFF0, {1, 2, 3, 4}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // A record this far up fits no region and leaves even m_Used empty.
             EXPECT_TRUE(hex.m_Code.empty());
             EXPECT_TRUE(hex.m_Used.empty());
         }},
        {"code record running past the code end, then one inside",
         UpperAddress(1) + Data(0x53E0, std::vector<uint8_t>(32, 0x5A)) + Data(0x5000, {1}) + End(),
         true,
         {"Data in hex file outside code memory of PIC"},
         [](const CHexFile& hex) {
             // The code image ends at 0x15400, and the later record at 0x15000 leaves its byte
             // unused and 0xFF.
             ASSERT_EQ(hex.m_Code.size(), 0x15400u);
             ASSERT_EQ(hex.m_Used.size(), 0x15400u);
             EXPECT_EQ(hex.m_Code[0x153FF], 0x5Au);
             EXPECT_TRUE(hex.m_Used[0x153FF]);
             EXPECT_FALSE(hex.m_Used[0x15000]);
             EXPECT_EQ(hex.m_Code[0x15000], 0xFFu);
         }},
        {"gap between code records",
         Data(0, {1, 2}) + Data(5, {3}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // Bytes 2 to 4, which no record wrote, are filled with 0xFF and flagged unused.
             EXPECT_EQ(hex.m_Code, Bytes({1, 2, 0xFF, 0xFF, 0xFF, 3}));
             EXPECT_EQ(hex.m_Used, (std::vector<bool>{true, true, false, false, false, true}));
         }},
        {"zero-length record extends the image to its address",
         Data(0, {1}) + Data(4, {}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // Even a record with no bytes stretches the image up to its address, 4 here, without
             // marking anything used.
             EXPECT_EQ(hex.m_Code, Bytes({1, 0xFF, 0xFF, 0xFF}));
             EXPECT_EQ(hex.m_Used, (std::vector<bool>{true, false, false, false}));
         }},
        {"no configuration records",
         Data(0, {1}) + End(),
         true,
         {},
         [](const CHexFile& hex) {
             // Without configuration records the configuration is blank, the masks still come from
             // the chip, and the modified flag stays clear.
             EXPECT_EQ(hex.m_Config, kBlankConfig);
             EXPECT_EQ(hex.m_ConfigMask, kBoxMasks);
             EXPECT_FALSE(hex.m_bModified);
         }},
        {"configuration record at the last word first, then the first",
         UpperAddress(1) + Data(0x57FC, {0xDF, 0x7B, 0x00, 0x00}) + Data(0x57F0, {0xA5, 0x00, 0x00, 0x00}) +
             End(),
         true,
         {"Data in hex file outside config memory of PIC"},
         [](const CHexFile& hex) {
             // Only the record at 0x157FC lands, at positions 6 and 7 after narrowing; the later
             // record at the first word is not kept, and one message is shown.
             EXPECT_EQ(hex.m_Config, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDF, 0x7B}));
         }},
    };
}
} // namespace

TEST(HexFile, LoadCases) {
    const CPicDevice device = BoxChip();
    for (const LoadCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.content);
        RecordingPrompt prompt;
        CHexFile hex(prompt);
        // Every case gets a fresh prompt and loader, so messages and images never carry over from
        // one case to the next.
        EXPECT_EQ(hex.Load(file.Path(), device), c.result);
        EXPECT_EQ(prompt.messages, c.messages);
        // The name is stored once the file opens, whether or not the load then succeeds.
        EXPECT_EQ(hex.m_strFileName, file.Path());
        // In every case m_Used matches m_Code in length.
        EXPECT_EQ(hex.m_Used.size(), hex.m_Code.size());
        c.check(hex);
    }
}

TEST(HexFile, ChecksumMismatchPrintsBothValuesThenFails) {
    // 01 + FA = FB, so the computed checksum is 05, against A0 in the file.
    const TempFile file(":01000000FAA0\n:00000001FF\n");
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(hex.Load(file.Path(), BoxChip()));
    // Load prints the computed checksum in hex, padded with a space to two places, then the one in
    // the file.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " 5 A0\n");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Error in checksum..."});
}

TEST(HexFile, EndRecordChecksumIsTested) {
    const TempFile file(":00000001FE\n");
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(hex.Load(file.Path(), BoxChip()));
    // The end record's computed checksum is FF, the negation of 01, against FE in the file.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FF FE\n");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Error in checksum..."});
}

TEST(HexFile, MissingFileKeepsTheEarlierNameAndEmptiesTheImages) {
    const TempFile file(Data(0, {1, 2}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), BoxChip()));
    // The earlier name stays because the open fails first, yet the earlier images are cleared.
    EXPECT_FALSE(hex.Load(file.Path() + ".missing", BoxChip()));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Could not open Hex file..."});
    EXPECT_EQ(hex.m_strFileName, file.Path());
    EXPECT_TRUE(hex.m_Code.empty());
    EXPECT_TRUE(hex.m_Used.empty());
    EXPECT_TRUE(hex.m_Config.empty());
}

// Only a file opens: a folder, a pipe (which would wait for a writer) and a device are refused at
// once, as a file that is not there.
TEST(HexFile, OnlyAFileOpens) {
    using namespace std::chrono_literals;
    const TempFile file(Data(0, {1}) + End());
    const std::string folder = std::filesystem::path(file.Path()).parent_path().string();
    // A pipe nobody writes to: a load that waited for a writer would hang here.
    testsupport::WatchedFifo fifo(folder + "/pipe.hex", 5s);
    ASSERT_TRUE(fifo.Made());
    for (const std::string& path :
         {folder, fifo.Path(), std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        RecordingPrompt prompt;
        CHexFile hex(prompt);
        EXPECT_FALSE(hex.Load(path, BoxChip()));
        EXPECT_EQ(prompt.messages, std::vector<std::string>{"Could not open Hex file..."});
        // A refused path leaves the name empty, as for a file that is not there.
        EXPECT_EQ(hex.m_strFileName, "");
    }
    EXPECT_FALSE(fifo.Stop()) << "loading waited on the pipe until something wrote to it";
}

TEST(HexFile, FailedLoadKeepsTheModifiedFlag) {
    const TempFile file(Data(0, {1}));
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    hex.m_bModified = true;
    // The flag is set by hand beforehand, so a load that cleared it would show here.
    EXPECT_FALSE(hex.Load(file.Path(), BoxChip()));
    EXPECT_TRUE(hex.m_bModified);
}

TEST(HexFile, FullSizeImage) {
    const TempFile file(FullImage());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), BoxChip()));
    EXPECT_TRUE(prompt.messages.empty());
    // FullImage fills bytes 0 to 0x153EF, every one used, so the image is 0x153F0 long and not
    // padded to the code end.
    ASSERT_EQ(hex.m_Code.size(), 0x153F0u);
    ASSERT_EQ(hex.m_Used.size(), 0x153F0u);
    for (uint32_t i = 0; i < hex.m_Code.size(); ++i) {
        ASSERT_EQ(hex.m_Code[i], FullImageByte(i)) << i;
        ASSERT_TRUE(hex.m_Used[i]) << i;
    }
    EXPECT_EQ(hex.m_Config, Bytes({0xA5, 0x00, 0x1F, 0xEF, 0xF7, 0xFF, 0xDF, 0x7B}));
    EXPECT_EQ(hex.m_ConfigMask, kBoxMasks);
    // No record lands in a data region for this chip.
    EXPECT_TRUE(hex.m_Data.empty());
    EXPECT_FALSE(hex.m_bModified);
}

TEST(HexFile, LoadAgainStartsFromEmptyImages) {
    const TempFile big(Data(0x100, {1}) + End());
    const TempFile small(Data(0, {2}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(big.Path(), BoxChip()));
    ASSERT_TRUE(hex.Load(small.Path(), BoxChip()));
    // The second file's one byte at 0 gives a one-byte image, not the first file's 0x101 bytes
    // with it.
    EXPECT_EQ(hex.m_Code, Bytes({2}));
    EXPECT_EQ(hex.m_strFileName, small.Path());
}

// Other families: the address rules of the loader for chips the box does not use.
TEST(HexFile, Family14DoublesAddressesKeepsLowBytesAndMasksHighBytes) {
    CPicDevice device;
    device.m_strName = "16F84A";
    device.m_nCodeSize = 0x800;
    device.m_nConfigAddr = 0x2007; // file byte 0x400E
    device.m_nConfigSize = 16;
    device.m_nDataAddr = 0x2100; // file byte 0x4200, 64 words
    device.m_nDataSize = 64;
    const TempFile file(Data(0, {0xFF, 0xFF, 0x34, 0x12}) + Data(0x400E, {0xF1, 0xFF}) +
                        Data(0x4200, {0x11, 0x00, 0x22, 0x00, 0x33}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    // The first word FF FF has its high byte masked to 3F, while 34 12 is already in range and
    // stays.
    EXPECT_EQ(hex.m_Code, Bytes({0xFF, 0x3F, 0x34, 0x12}));
    // Data keeps only each word's low byte: 11 00 22 00 33 become 11 22 33.
    EXPECT_EQ(hex.m_Data, Bytes({0x11, 0x22, 0x33}));
    ASSERT_EQ(hex.m_Config.size(), 16u);
    EXPECT_EQ(hex.m_Config[0], 0xF1u);
    EXPECT_EQ(hex.m_Config[1], 0x3Fu);
    EXPECT_EQ(hex.m_Config[2], 0xFFu);
    EXPECT_EQ(hex.m_Config[3], 0x3Fu) << "an unwritten high byte is masked as well";
    // The device lists no configuration words: the count message is shown and all 16 masks are
    // zero.
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"invalid number of config words for 16F84A"});
    EXPECT_EQ(hex.m_ConfigMask, std::vector<uint32_t>(16, 0));
}

TEST(HexFile, Family16UsesAddressesAsTheyAreWithOneMaskPerWord) {
    CPicDevice device;
    device.m_strName = "18F4550";
    device.m_nCodeSize = 0x8000;
    device.m_nConfigAddr = 0x300000;
    device.m_nConfigSize = 16;
    device.m_nDataAddr = 0xF00000;
    device.m_nDataSize = 256;
    device.m_ConfigWords = {CONFIG_WORD{0, "A", {CONFIG_FIELD{"F", {{"x", 0x1234}}}}},
                            CONFIG_WORD{1, "B", {CONFIG_FIELD{"G", {{"y", 0x0F}, {"z", 0x30}}}}}};
    // UpperAddress(0x30) puts the first record at 0x300000, the configuration start, and
    // UpperAddress(0xF0) the second at 0xF00002 in the data region.
    const TempFile file(UpperAddress(0x30) + Data(0, {0x01, 0x02}) + UpperAddress(0xF0) + Data(2, {7, 8}) +
                        End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(hex.m_Data, Bytes({0xFF, 0xFF, 7, 8}));
    ASSERT_EQ(hex.m_Config.size(), 16u);
    EXPECT_EQ(hex.m_Config[1], 0x02u);
    EXPECT_EQ(hex.m_ConfigMask[0], 0x1234u);
    // Each word's mask is the OR of its options' values: 0x0F | 0x30 = 0x3F for word 1, and a word
    // with no entry gets 0.
    EXPECT_EQ(hex.m_ConfigMask[1], 0x3Fu);
    EXPECT_EQ(hex.m_ConfigMask[2], 0u);
}

TEST(HexFile, Family24DataKeepsTwoLowBytesPerWordAndAShortGroupWhatItHas) {
    CPicDevice device;
    device.m_strName = "30F4011";
    device.m_nCodeSize = 0x100;
    device.m_nDataAddr = 0x7FFC00; // file byte 0xFFF800
    device.m_nDataSize = 1024;
    const TempFile file(UpperAddress(0xFF) + Data(0xF800, {1, 2, 3, 4, 5}) +
                        Data(0xF808, {6, 7, 8, 9, 10, 11}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    // From each four-byte group only the two low bytes are kept: 1 2 3 4 give 1 2, the lone 5
    // gives 5 and 0xFF for the missing byte, 6 to 9 give 6 7, and 10 11 stay.
    EXPECT_EQ(hex.m_Data, Bytes({1, 2, 5, 0xFF, 6, 7, 10, 11}));
    EXPECT_TRUE(hex.m_Config.empty());
}

TEST(HexFile, Family24ConfigImageOneBytePastAWordNarrowsWithoutReadingBeyond) {
    CPicDevice device;
    device.m_strName = "24TEST";
    device.m_nCodeSize = 0x100;
    device.m_nConfigAddr = 0x800; // file byte 0x1000, 8 file bytes
    device.m_nConfigSize = 4;
    const TempFile file(Data(0x1000, {1, 2, 3, 4, 5}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    // Bytes 1 to 4 narrow to 1 2 at the front; the fifth byte, 5, moves to position 2, and
    // position 3 keeps the 4 it held.
    EXPECT_EQ(hex.m_Config, Bytes({1, 2, 5, 4}));
}

// Each region is tested on its own and in the order configuration, data, code: where they
// overlap a record lands in all of them, and a refused record gets each region's message.
TEST(HexFile, OverlappingRegionsEachTakeTheRecordAndRefuseInTheirOrder) {
    CPicDevice device;
    device.m_strName = "18F4550";
    device.m_nCodeSize = 0x104;
    device.m_nConfigAddr = 0x100;
    device.m_nConfigSize = 4;
    device.m_nDataAddr = 0x100;
    device.m_nDataSize = 4;
    // The first record falls in all three regions; the second, one byte at 0x102, changes none of
    // them.
    const TempFile file(Data(0x100, {1, 2, 3, 4}) + Data(0x102, {9}) + End());
    RecordingPrompt prompt;
    CHexFile hex(prompt);
    ASSERT_TRUE(hex.Load(file.Path(), device));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Data in hex file outside config memory of PIC",
                                                         "Data in hex file outside data memory of PIC",
                                                         "Data in hex file outside code memory of PIC"}));
    EXPECT_EQ(hex.m_Config, Bytes({1, 2, 3, 4}));
    EXPECT_EQ(hex.m_Data, Bytes({1, 2, 3, 4}));
    ASSERT_EQ(hex.m_Code.size(), 0x104u);
    EXPECT_EQ(std::vector<uint32_t>(hex.m_Code.begin() + 0x100, hex.m_Code.end()), Bytes({1, 2, 3, 4}));
}
