/*
 * Checks the translations page while the config page hosts it: its lists show the box's memory,
 * Read reloads them, Write sends page edits to the box, and offline Open loads them from a file.
 * ImageWithTranslations builds a factory-default version-2 image with one channel pair, one CC row
 * and a send delay, so a test can seed the box and later swap its memory. Each test reaches the
 * page through ShowTranslations before it reads any control.
 */
#include "tests/gui/config/ConfigPageFixture.h"

#include "res/ConfigPageIds.h"

using namespace configtest;
using namespace res::virt;

namespace {

// The translations page as the config page hosts it: the third tab of its inner sheet.
class VirtInConfig : public ConfigPageFixture {
protected:
    CPropPageVirt& ShowTranslations() {
        // Activating the tab is what creates the page's window and loads the settings into it.
        m_page.m_sheet.SetActivePage(2);
        EXPECT_TRUE(m_page.m_virtPage.HasWindow());
        return m_page.m_virtPage;
    }
};

std::vector<uint8_t> ImageWithTranslations(uint8_t uprOutside, uint8_t delay) {
    EEPROM_DATA_V2 sample;
    sample.SetDefaults();
    // The OUT record 5 holds uprOutside as its to, which the outside list shows as its index;
    // record 4 is the IN mirror of it.
    sample.SetChXlat(4, 1, 0, uprOutside, 2); // USB UPR IN
    sample.SetChXlat(5, 1, 0, 2, uprOutside); // USB UPR OUT
    sample.SetCcXlat(0, 1, 4, 0, 0, 0, 7, 9);
    sample.SetMIDISendDelay(delay);
    return {sample.GetImage(), sample.GetImage() + sample.GetImageSize()};
}

TEST_F(VirtInConfig, ShowsTheBoxsTranslationsAndReloadsThemAfterRead) {
    ShowOnline(2, ImageWithTranslations(5, 1), 4);
    CPropPageVirt& page = ShowTranslations();
    EXPECT_EQ(Selection(page, IDC_UPR_OUTSIDE_CH), 5);
    EXPECT_EQ(Selection(page, IDC_SEND_DELAY), 1);
    EXPECT_EQ(Selection(page, IDC_OPER[0]), 4);
    EXPECT_EQ(EntryCount(page, IDC_OPER[0]), 9);

    // Only the box changes here, so the page must pick up 11 and 2 from the Read alone.
    m_box->Box().SetMemory(ImageWithTranslations(11, 2));
    ui::testing::click(m_page, res::config::IDC_READ);
    EXPECT_EQ(Selection(page, IDC_UPR_OUTSIDE_CH), 11);
    EXPECT_EQ(Selection(page, IDC_SEND_DELAY), 2);
}

TEST_F(VirtInConfig, EditsOnThePageReachTheBoxWithWrite) {
    ShowOnline(2, ImageWithTranslations(5, 1), 4);
    CPropPageVirt& page = ShowTranslations();
    ui::testing::chooseComboEntry(page, IDC_SEND_DELAY, 3);
    ui::testing::click(m_page, res::config::IDC_WRITE);
    EXPECT_EQ(BoxMemory(254), ImageOf(g_settingsV2));
    // The check takes the delay from five bits of byte 1, bits 2 to 6.
    EXPECT_EQ((BoxMemory(254)[1] >> 2) & 0x1F, 3);
}

TEST_F(VirtInConfig, OfflineOffersTheOperationsOfFirmware21AndOpenReloadsThePage) {
    ShowOffline();
    CPropPageVirt& page = ShowTranslations();
    EXPECT_EQ(EntryCount(page, IDC_OPER[0]), 7);

    EEPROM_DATA_V2 file;
    file.SetDefaults();
    file.SetChXlat(0, 1, 1, 3, 8); // MIDI IN
    file.SetChXlat(1, 1, 1, 8, 3); // MIDI OUT
    const QString path = m_dir.filePath("translations.z20");
    ASSERT_TRUE(file.SaveToFile(path.toStdString()));
    m_files.Answer(path);
    ui::testing::click(m_page, res::config::IDC_OPEN);
    EXPECT_EQ(Selection(page, IDC_MIDI_OUTSIDE_CH), 3);
    EXPECT_EQ(Selection(page, IDC_MIDI_INSIDE_CH), 8);
    EXPECT_TRUE(page.IsItemEnabled(IDC_MIDI_IN_KEEP));
}

} // namespace
