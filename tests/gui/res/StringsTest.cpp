/*
 * Checks the string table: three ids return their texts, and the id 104, which has no entry,
 * returns an empty string.
 */
#include "res/Strings.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, TheTableHoldsItsThreeTexts) {
    EXPECT_EQ(res::LoadString(res::IDS_ABOUTBOX), "&About ZERB20...");
    EXPECT_EQ(res::LoadString(res::IDS_PLEASE_WAIT), "Please wait");
    EXPECT_EQ(
        res::LoadString(res::IDS_CONNECT_HINT),
        "Make sure you have connected the ZERB-20 properly using a USB-to-MIDI adapter cable and then press "
        "the Connect button.");
    EXPECT_EQ(res::LoadString(104), "");
}

} // namespace
