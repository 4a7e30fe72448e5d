/*
 * Checks the fixed texts of the page lists: each list's size and the texts at its ends, which tie
 * a stored index to what is shown.
 */
#include "pages/PageLists.h"

#include <gtest/gtest.h>

namespace {

TEST(PageListsTest, ChannelsShowStoredValuePlusOne) {
    const auto texts = ChannelListTexts();
    ASSERT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts.front(), "1");
    EXPECT_EQ(texts[15], "16");
}

// Only index 0 carries a suffix; index 1 shows the bare number.
TEST(PageListsTest, ControllerZeroReadsOff) {
    const auto texts = ControllerListTexts();
    ASSERT_EQ(texts.size(), 128u);
    EXPECT_EQ(texts[0], "0 (Off)");
    EXPECT_EQ(texts[1], "1");
    EXPECT_EQ(texts[127], "127");
}

// 129 entries running from -64 to 64, so index 64 shows 0.
TEST(PageListsTest, HeelShowsIndexMinus64) {
    const auto texts = HeelCalibListTexts();
    ASSERT_EQ(texts.size(), 129u);
    EXPECT_EQ(texts[0], "-64");
    EXPECT_EQ(texts[64], "0");
    EXPECT_EQ(texts[128], "64");
}

TEST(PageListsTest, ModeAndCurveTextsInStoredOrder) {
    ASSERT_EQ(ZerbModeListTexts().size(), 4u);
    EXPECT_EQ(ZerbModeListTexts()[3], "Receive and Send to a Controller");
    ASSERT_EQ(CurveListTexts().size(), 6u);
    EXPECT_EQ(CurveListTexts()[0], "NORMAL (Linear)");
    EXPECT_EQ(CurveListTexts()[5], "REV FAST (Log->Lin)");
}

} // namespace
