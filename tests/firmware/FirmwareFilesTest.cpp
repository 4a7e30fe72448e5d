/*
 * Tests the firmware file helpers and the page rules: finding .hex names in a folder, sorting
 * them, turning a name into a list entry and back, finding the program's own folder, and the
 * visibility and status rules of the firmware page. Folder tests put their files beside a TempFile
 * and use its parent folder.
 */
#include "firmware/FirmwareFiles.h"
#include "firmware/FirmwarePageRules.h"

#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace FirmwareFiles;

// The list's path is always folder + name + ".hex": another case of the extension would name a
// file that does not exist.
TEST(FirmwareFiles, FindsHexFilesByExtensionOnly) {
    const TempFile marker("", "ZERB-20_V3.00_a_MustangV2.hex");
    const auto folder = std::filesystem::path(marker.Path()).parent_path();
    // Only the lower-case extension as the last suffix counts, so the .HEX and .hex.bak files are
    // left out, while a folder named with .hex is listed like a file and a name with an inner dot
    // keeps it.
    for (const char* name :
         {"ZERB-20_V2.2.hex", "Upper3.00.HEX", "notes.txt", "ZERB-20_V3.00.hex.bak", "a.b.hex"})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directory(folder / "dir3.00.hex");
    auto names = FindHexNames(folder.string() + "/");
    SortDescending(names);
    EXPECT_EQ(names,
              (std::vector<std::string>{"dir3.00", "a.b", "ZERB-20_V3.00_a_MustangV2", "ZERB-20_V2.2"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(FindHexNames(folder.string() + "/missing/").empty());
}

// File names are bytes; a name or a folder that is not UTF-8 is listed as it is held.
TEST(FirmwareFiles, FindsNamesThatAreNotUtf8AsTheirBytes) {
    const TempFile marker("", "ZERB-20_V3.00_a_MustangV2.hex");
    const auto folder = std::filesystem::path(marker.Path()).parent_path() / "programs-\xff\xfe";
    std::filesystem::create_directory(folder);
    for (const char* name : {"ZERB-20_V3.00_caf\xe9.hex", "ZERB-20_V3.00_plain.hex"})
        std::ofstream(folder / name) << "x";
    auto names = FindHexNames(folder.string() + "/");
    SortDescending(names);
    EXPECT_EQ(names, (std::vector<std::string>{"ZERB-20_V3.00_plain", "ZERB-20_V3.00_caf\xe9"}));
}

// The bytes of the link, not a text read from them: a folder whose name is not UTF-8 opens again.
TEST(FirmwareFiles, ProgramFolderIsTheExecutablesFolderInBytes) {
    std::string link(4096, '\0');
    // readlink does not end the text with a null byte, so the string is cut to the returned length
    // before the part up to and including the last slash is taken.
    const ssize_t length = ::readlink("/proc/self/exe", link.data(), link.size());
    ASSERT_GT(length, 0);
    link.resize(static_cast<size_t>(length));
    EXPECT_EQ(ProgramFolder(), link.substr(0, link.rfind('/') + 1));
}

TEST(FirmwareFiles, SortIsDescendingByByteValue) {
    std::vector<std::string> names = {"ZERB-20_V3.00_a_MustangV2", "ZERB-20_V3.00_i_KatMKII_MS3", "x3.00_B",
                                      "x3.00_b", "ZERB-20_V3.00_c_MS3_GP10"};
    // In byte order lower-case letters are above capitals, so x3.00_b leads, x3.00_B follows, and
    // the ZERB names come after in the order of their letter after V3.00_.
    SortDescending(names);
    EXPECT_EQ(names, (std::vector<std::string>{"x3.00_b", "x3.00_B", "ZERB-20_V3.00_i_KatMKII_MS3",
                                               "ZERB-20_V3.00_c_MS3_GP10", "ZERB-20_V3.00_a_MustangV2"}));
}

TEST(FirmwareFiles, EntryTexts) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"ZERB-20_V3.00_i_KatMKII_MS3",
         "ZERB-20_V3.00_i_KatMKII_MS3\t(Recommended firmware for Katana MKII.x and Boss MS-3)"},
        {"ZERB-20_V3.00_h_KatMKII_GT1",
         "ZERB-20_V3.00_h_KatMKII_GT1\t(Recommended firmware for Katana MKII.x and Boss GT-1)"},
        {"ZERB-20_V3.00_g_KatMKII_GP10",
         "ZERB-20_V3.00_g_KatMKII_GP10\t(Recommended firmware for Katana MKII.x and Boss GP-10)"},
        {"ZERB-20_V3.00_f_KatanaV4_MS3",
         "ZERB-20_V3.00_f_KatanaV4_MS3\t(Recommended firmware for KatanaV4.x and Boss MS-3)"},
        {"ZERB-20_V3.00_e_KatanaV4_GT1",
         "ZERB-20_V3.00_e_KatanaV4_GT1\t(Recommended firmware for KatanaV4.x and Boss GT-1)"},
        {"ZERB-20_V3.00_d_KatanaV4_GP10",
         "ZERB-20_V3.00_d_KatanaV4_GP10\t(Recommended firmware for KatanaV4.x and Boss GP-10)"},
        {"ZERB-20_V3.00_c_MS3_GP10",
         "ZERB-20_V3.00_c_MS3_GP10\t(Recommended firmware for Boss MS-3 and Boss GP-10)"},
        {"ZERB-20_V3.00_b_GT1_GP10",
         "ZERB-20_V3.00_b_GT1_GP10\t(Recommended firmware for Boss GT1 and Boss GP-10)"},
        {"ZERB-20_V3.00_a_MustangV2", "ZERB-20_V3.00_a_MustangV2\t(Recommended firmware for MustangV2)"},
        {"ZERB-20_V3.00_a_mustangv2", "ZERB-20_V3.00_a_mustangv2"},
        {"my3.00build", "my3.00build"},
        {"ZERB-20_V2.2", std::nullopt},
        {"ZERB-20_V3.0", std::nullopt},
    };
    // Only the nine known names get a recommendation after a tab; the same name in other case and
    // other names holding 3.00 stay as they are, and here names without 3.00 give no entry.
    for (const auto& [name, entry] : cases)
        EXPECT_EQ(EntryText(name), entry) << name;
}

TEST(FirmwareFiles, NameOfEntryStopsAtTheRecommendation) {
    EXPECT_EQ(NameOfEntry("ZERB-20_V3.00_a_MustangV2\t(Recommended firmware for MustangV2)"),
              "ZERB-20_V3.00_a_MustangV2");
    EXPECT_EQ(NameOfEntry("plain3.00"), "plain3.00");
    // Only a tab followed by the recommendation text is cut off; other text after a tab stays part
    // of the name.
    EXPECT_EQ(NameOfEntry("tab3.00\tnot a note"), "tab3.00\tnot a note");
}

TEST(FirmwarePageRules, VisibilityTable) {
    using FirmwarePageRules::VisibilityFor;
    // With a false first argument every part is hidden in this case, while all-zero numbers still
    // show the steps.
    const auto hidden = VisibilityFor(false, 0, 1, 2);
    EXPECT_FALSE(hidden.radios || hidden.list || hidden.otherFile || hidden.update || hidden.steps);
    const auto list = VisibilityFor(true, 0, 1, 0);
    EXPECT_TRUE(list.radios && list.list && list.update);
    EXPECT_FALSE(list.otherFile || list.steps);
    const auto other = VisibilityFor(true, 1, 0, 1);
    EXPECT_TRUE(other.radios && other.otherFile && other.update);
    EXPECT_FALSE(other.list || other.steps);
    EXPECT_TRUE(VisibilityFor(false, 0, 0, 0).steps);
    EXPECT_TRUE(VisibilityFor(true, 1, 0, 0).steps);
}

TEST(FirmwarePageRules, StatusTexts) {
    // The first two numbers form the bootloader version and the last two the firmware version.
    EXPECT_EQ(FirmwarePageRules::VerifiedStatus(1, 2, 3, 0), "OK - BL V1.2, FW V3.0");
    EXPECT_TRUE(FirmwarePageRules::StatusIsVerified("OK - BL V1.2, FW V3.0"));
    // Both the OK text and NOT OK count as a finished verification; error texts and an empty
    // status do not.
    EXPECT_TRUE(FirmwarePageRules::StatusIsVerified("NOT OK"));
    EXPECT_FALSE(FirmwarePageRules::StatusIsVerified("ERROR!"));
    EXPECT_FALSE(FirmwarePageRules::StatusIsVerified("ERROR: ZERB-20 NOT IN PROGRAMMING MODE!"));
    EXPECT_FALSE(FirmwarePageRules::StatusIsVerified(""));
}
