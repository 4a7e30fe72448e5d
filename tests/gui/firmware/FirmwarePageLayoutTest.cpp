#include "FirmwarePageFixture.h"

#include "res/FirmwarePage.h"
#include "tests/gui/support/LayoutCheck.h"

#include <QImage>
#include <QLabel>

namespace {

// The lowest pixel row with ink inside a one-pixel border; -1 without.
int LowestInkInside(const QImage& image) {
    for (int y = image.height() - 2; y > 0; --y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return y;
    return -1;
}

TEST_F(FirmwarePageTest, TheStepsTextsLastLineHasRoomAboveTheBorder) {
    auto* steps = qobject_cast<QLabel*>(m_page.GetDlgItem(res::IDC_FW_STEPS));
    ASSERT_TRUE(steps && steps->isVisible());
    ASSERT_EQ(steps->frameWidth(), 1);
    const QImage image = steps->grab().toImage();
    const int lowestInk = LowestInkInside(image);
    ASSERT_GT(lowestInk, 0);
    // The last line ("...flash.") has nothing below its baseline, so its baseline is right under the
    // lowest ink; below the baseline the line needs its font's descent, then a pixel before the
    // border, which is the image's last row.
    const int baseline = lowestInk + 1;
    const int border = image.height() - 1;
    EXPECT_GT(border - baseline, steps->fontMetrics().descent())
        << "baseline at " << baseline << ", border at " << border;
}

TEST_F(FirmwarePageTest, EveryControlLiesInsideThePageInEachState) {
    AddFile("ZERB-20_V3.00_a_MustangV2.hex", "");
    EXPECT_EQ(FaultLines(FindPartsOutside(m_page.widget())), "") << "before Verify";
    Verify();
    EXPECT_EQ(FaultLines(FindPartsOutside(m_page.widget())), "") << "verified, list";
    ui::testing::click(m_page, res::IDC_FW_SOURCE_OTHER);
    EXPECT_EQ(FaultLines(FindPartsOutside(m_page.widget())), "") << "verified, other file";
}

TEST_F(FirmwarePageTest, BrowseOffersTheHexFilterUnderItsOwnLabel) {
    Verify();
    ui::testing::click(m_page, res::IDC_FW_SOURCE_OTHER);
    ui::testing::click(m_page, res::IDC_FW_BROWSE);
    ASSERT_EQ(m_files.requests().size(), 1u);
    const ui::testing::FileDialogFilters offered = ui::testing::fileDialogFilters(m_files.requests()[0]);
    EXPECT_EQ(offered.labels, QStringList{"(*.hex)"});
    EXPECT_EQ(offered.patterns, QStringList{"*.hex"});
}

} // namespace
