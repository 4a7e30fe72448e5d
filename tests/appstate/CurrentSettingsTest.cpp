/*
 * Checks that GetCurrentSettings returns g_settingsV1 when theApp's firmware major version is 0 or
 * 1, and g_settingsV2 when it is 2 or more. The choice is read again on every call. The fixture
 * copies the global theApp before each test and writes it back in TearDown, so changes made to
 * theApp stay inside one test.
 */
#include "appstate/CurrentSettings.h"
#include "appstate/CZERB20App.h"
#include "settings/SettingsObjects.h"

#include <gtest/gtest.h>

namespace {

struct RestoreApp : ::testing::Test {
    CZERB20App saved = theApp;
    void TearDown() override { theApp = saved; }
};

TEST_F(RestoreApp, TheApplicationStartsAtFirmwareTwoZeroOnLine) {
    const CZERB20App fresh;
    EXPECT_EQ(fresh.m_fwMajor, 2);
    EXPECT_EQ(fresh.m_fwMinor, 0);
    EXPECT_EQ(fresh.m_blMajor, 0);
    EXPECT_EQ(fresh.m_blMinor, 0);
    EXPECT_EQ(fresh.m_offline, 0);
    // A default-built app reports major 2, so the settings are V2 even before anything has
    // connected.
    EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV2)) << "before any connection";
}

TEST_F(RestoreApp, CurrentSettingsFollowTheFirmwareMajorVersionOnEveryCall) {
    struct Case {
        uint8_t major;
        EEBASE* expected;
    };
    // The list ends on 1 again after 255, which shows that an earlier call does not fix the
    // choice.
    for (const Case& c : {Case{0, &g_settingsV1}, Case{1, &g_settingsV1}, Case{2, &g_settingsV2},
                          Case{3, &g_settingsV2}, Case{255, &g_settingsV2}, Case{1, &g_settingsV1}}) {
        theApp.m_fwMajor = c.major;
        EXPECT_EQ(&GetCurrentSettings(), c.expected) << int(c.major);
    }
}

TEST_F(RestoreApp, OnlyTheMajorVersionDecides) {
    theApp.m_fwMajor = 1;
    // Minor version, bootloader version and the offline flag all change here, but the result stays
    // V1 because only the major version is 1.
    for (uint8_t minor : {0, 9, 255}) {
        theApp.m_fwMinor = minor;
        theApp.m_blMajor = minor;
        theApp.m_offline = 1;
        EXPECT_EQ(&GetCurrentSettings(), static_cast<EEBASE*>(&g_settingsV1));
    }
}

} // namespace
