#include <vector>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "settings/SettingsObjects.h"

namespace {

// These run first in their own process (each test case runs alone under CTest), so they see
// the start-up state of the global objects.
TEST(SettingsObjects, VersionTwoObjectsStartAtFactoryDefaults) {
    EEPROM_DATA_V2 defaults;
    defaults.SetDefaults();
    EXPECT_EQ(ImageBytes(g_settingsV2), ImageBytes(defaults));
    EXPECT_EQ(ImageBytes(g_deviceSettingsV2), ImageBytes(defaults));
    EXPECT_EQ(g_settingsV2.GetImageSize(), 254);
    EXPECT_EQ(g_settingsV2.GetImage()[0], 254);
    EXPECT_EQ(g_settingsV2.GetImage()[252], 0x42);
}

TEST(SettingsObjects, VersionOneObjectsStartAllZero) {
    EXPECT_EQ(ImageBytes(g_settingsV1), std::vector<uint8_t>(242, 0));
    EXPECT_EQ(ImageBytes(g_deviceSettingsV1), std::vector<uint8_t>(242, 0));
    EXPECT_EQ(g_settingsV1.GetLayoutVersion(), 1);
    EXPECT_EQ(g_settingsV1.GetImageSize(), 242);
}

TEST(SettingsObjects, TheFourObjectsHaveSeparateImages) {
    EXPECT_NE(g_settingsV1.GetImage(), g_deviceSettingsV1.GetImage());
    EXPECT_NE(g_settingsV2.GetImage(), g_deviceSettingsV2.GetImage());
}

} // namespace
