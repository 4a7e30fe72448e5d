/*
 * Checks the path and caption helpers: splitting a path, adding the default extension, and
 * building or stripping the window caption around a file name.
 */
#include "pages/SettingsFilePath.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsFilePathTest, SplitsFolderNameAndExtension) {
    const auto parts = SplitSettingsPath("/home/user/pedals/live.set.z20");
    EXPECT_EQ(parts.folder, "/home/user/pedals/");
    EXPECT_EQ(parts.name, "live.set");
    EXPECT_EQ(parts.ext, ".z20");

    // A leading dot starts the name, not an extension.
    const auto bare = SplitSettingsPath("/tmp/.hidden");
    EXPECT_EQ(bare.folder, "/tmp/");
    EXPECT_EQ(bare.name, ".hidden");
    EXPECT_EQ(bare.ext, "");
}

TEST(SettingsFilePathTest, AddsExtensionOnlyWhenNoneTyped) {
    EXPECT_EQ(WithSettingsExtension("/tmp/live"), "/tmp/live.z20");
    EXPECT_EQ(WithSettingsExtension("/tmp/live.z20"), "/tmp/live.z20");
    EXPECT_EQ(WithSettingsExtension("/tmp/live.xml"), "/tmp/live.xml");
    // A dot in a folder name is not taken as an extension of the file.
    EXPECT_EQ(WithSettingsExtension("/tmp/my.dir/live"), "/tmp/my.dir/live.z20");
}

TEST(SettingsFilePathTest, CaptionPutsFileNameBeforeBase) {
    EXPECT_EQ(FileCaption("/tmp/live.z20", "ZERB-20 Assistant V3.00"), "live.z20 - ZERB-20 Assistant V3.00");
}

TEST(SettingsFilePathTest, BaseCaptionNeverStacksFileNames) {
    const std::string base = "ZERB-20 Assistant V3.00";
    EXPECT_EQ(BaseCaption(base, ""), base);
    EXPECT_EQ(BaseCaption(base, base), base);
    // A caption with a file name in front reduces back to the base, however that caption was
    // built.
    EXPECT_EQ(BaseCaption("live.z20 - " + base, base), base);
    EXPECT_EQ(BaseCaption(FileCaption("/x/other.z20", base), base), base);
}

} // namespace
