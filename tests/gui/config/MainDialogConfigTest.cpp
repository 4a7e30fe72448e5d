#include "tests/gui/config/MainDialogFixture.h"

#include "res/ConfigPageIds.h"
#include "res/MainDialogIds.h"
#include "res/SwitchPageTemplate.h"

using namespace configtest;

namespace {

// The config page as the main dialog hosts it: created on every connect, removed on disconnect.
class MainDialogConfigTest : public MainDialogFixture<> {
protected:
    void Connect() {
        ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); }};
        ui::testing::click(m_dialog, res::maindlg::IDC_CONNECT);
        ASSERT_EQ(script.opened(), 1);
        ASSERT_TRUE(m_dialog.m_configPage.HasWindow());
    }

    void Disconnect() { ui::testing::click(m_dialog, res::maindlg::IDC_CONNECT); }

    void OpenFile(const QString& name) {
        const QString path = m_dir.filePath(name);
        ASSERT_TRUE(g_settingsV2.SaveToFile(path.toStdString()));
        m_files.Answer(path);
        ui::testing::click(m_dialog.m_configPage, res::config::IDC_OPEN);
    }

    ui::testing::ScriptedFileDialogs m_files;
    ui::testing::MemoryProfileStore m_profile;
    QTemporaryDir m_dir;
};

TEST_F(MainDialogConfigTest, ConnectReadsTheBoxAndReconnectsKeepOneFileName) {
    sim::LoopbackBox box({.fwMajor = 3, .fwMinor = 0});
    box.Box().SetMemory(SampleImageV2());
    Connect();
    EXPECT_EQ(ImageOf(g_settingsV2), SampleImageV2());
    EXPECT_EQ(Selection(m_dialog.m_configPage, res::config::IDC_MODE), 3);
    EXPECT_TRUE(m_dialog.m_configPage.HasTimer(1));

    OpenFile("first.z20");
    EXPECT_EQ(m_dialog.GetWindowText(), "first.z20 - " + kMainCaption);
    Disconnect();
    EXPECT_FALSE(m_dialog.m_configPage.HasWindow());

    Connect();
    OpenFile("second.z20");
    EXPECT_EQ(m_dialog.GetWindowText(), "second.z20 - " + kMainCaption);
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(MainDialogConfigTest, OfflineEditsTheVersionTwoSettingsWithoutTheBox) {
    ui::testing::click(m_dialog, res::maindlg::IDC_OFFLINE);
    CPropPage1& page = m_dialog.m_configPage;
    ASSERT_TRUE(page.HasWindow());
    EXPECT_FALSE(page.IsItemEnabled(res::config::IDC_READ));
    EXPECT_FALSE(page.HasTimer(1));
    EXPECT_EQ(page.m_sheet.GetPageCount(), 3);

    ui::testing::chooseComboEntry(page, res::config::IDC_CHNL_UPR, 15);
    EXPECT_EQ(g_settingsV2.GetMustangChnlUpr(), 15);
    EXPECT_TRUE(m_boxes.requests().empty());
}

// A mirrored TIP page shows for the first time inside a page that is still being built: the
// config page that the main dialog creates off-line or on connecting, or a CTRL page whose tab is
// shown for the first time. Before anything is touched, the TIP page reads as its command and
// RING already holds the mirrored switch, so a Write sends it.
struct FirstShownTip {
    const char* name;
    bool online;
    int jack;
    int tipCommand;
    int ringCommand;
    const char* mirrorText;
    std::vector<uint8_t> ringOn; // RING's ON count and list bytes as the image holds them
};

const char* const kIncrementText = "Mirror the other switch as Increment using the same settings.";
const char* const kDecrementText = "Mirror the other switch as Decrement using the same settings.";

const FirstShownTip kFirstShownTips[] = {
    {.name = "OfflineCtrl1",
     .online = false,
     .jack = 0,
     .tipCommand = 4,
     .ringCommand = 3,
     .mirrorText = kDecrementText,
     .ringOn = {2, 0xC2, 20}},
    {.name = "OfflineCtrl2Tab",
     .online = false,
     .jack = 1,
     .tipCommand = 10,
     .ringCommand = 11,
     .mirrorText = kIncrementText,
     .ringOn = {3, 0xB2, 20, 5}},
    {.name = "ConnectedCtrl1",
     .online = true,
     .jack = 0,
     .tipCommand = 11,
     .ringCommand = 10,
     .mirrorText = kDecrementText,
     .ringOn = {3, 0xB2, 20, 5}},
};

void PrintTo(const FirstShownTip& c, std::ostream* os) {
    *os << c.name;
}

class MirroredTipFirstShown : public MainDialogConfigTest, public testing::WithParamInterface<FirstShownTip> {
public:
    // The version-2 image with the case's TIP switch stepping, mirrored, and RING left at defaults.
    static std::vector<uint8_t> Image(const FirstShownTip& c) {
        EEPROM_DATA_V2 image;
        image.SetDefaults();
        const auto jack = static_cast<uint8_t>(c.jack);
        image.SetExprChnl(jack, 2);
        image.SetFSOpMode(jack, 0, static_cast<uint8_t>(c.tipCommand));
        image.SetFSValue(jack, 0, 20);
        image.SetFSRangeMin(jack, 0, 5);
        image.SetFSMirrored(jack, 1);
        image.BuildSwitchMessages();
        return ImageOf(image);
    }

    // RING's ON count and the list bytes after it, at switch +4 of the version-2 layout.
    static std::vector<uint8_t> RingOn(const uint8_t* image, int jack, size_t count) {
        const uint8_t* ring = image + 4 + 64 * jack + 4 + 30;
        return {ring + 4, ring + 5 + count};
    }
};

TEST_P(MirroredTipFirstShown, ReadsAsItsCommandAndHasMirroredRing) {
    const FirstShownTip c = GetParam();
    const auto jack = static_cast<uint8_t>(c.jack);
    std::unique_ptr<sim::LoopbackBox> box;
    if (c.online) {
        box = std::make_unique<sim::LoopbackBox>(sim::BoxConfig{.fwMajor = 3, .fwMinor = 0});
        box->Box().SetMemory(Image(c));
        Connect();
    } else {
        const std::vector<uint8_t> image = Image(c);
        std::copy(image.begin(), image.end(), g_settingsV2.GetImage());
        ui::testing::click(m_dialog, res::maindlg::IDC_OFFLINE);
    }
    CPropPage1& page = m_dialog.m_configPage;
    ASSERT_TRUE(page.HasWindow());
    if (c.jack != 0)
        page.m_sheet.SetActivePage(c.jack);
    const CPropPageSwitch& tip = page.m_ctrlPage[c.jack].m_switchPage[0];
    ASSERT_TRUE(tip.IsItemVisible(res::footswitch::IDC_MIRROR));

    EXPECT_EQ(tip.GetItemText(res::footswitch::IDC_MIRROR).toStdString(), c.mirrorText);
    EXPECT_EQ(g_settingsV2.GetFSOpMode(jack, 1), c.ringCommand);
    const size_t count = c.ringOn.size() - 1;
    EXPECT_EQ(RingOn(g_settingsV2.GetImage(), c.jack, count), c.ringOn);
    if (c.online) {
        ui::testing::click(page, res::config::IDC_WRITE);
        EXPECT_EQ(RingOn(box->Box().Memory().data(), c.jack, count), c.ringOn);
    }
    EXPECT_TRUE(m_boxes.requests().empty());
}

// A file opened while CTRL1's tab is hidden gives its TIP page a stepping command with the mirror
// set; the page reads as that command and RING is mirrored once CTRL1's tab shows again.
TEST_F(MainDialogConfigTest, TipRefreshedWhileItsCtrlIsHiddenMirrorsWhenShownAgain) {
    ui::testing::click(m_dialog, res::maindlg::IDC_OFFLINE);
    CPropPage1& page = m_dialog.m_configPage;
    page.m_sheet.SetActivePage(1);
    g_settingsV2.SetFSOpMode(0, 0, 3);
    g_settingsV2.SetFSValue(0, 0, 20);
    g_settingsV2.SetFSMirrored(0, 1);
    OpenFile("mirrored.z20");
    ASSERT_EQ(g_settingsV2.GetFSOpMode(0, 1), 0) << "CTRL1 is not on screen";

    page.m_sheet.SetActivePage(0);

    const CPropPageSwitch& tip = page.m_ctrlPage[0].m_switchPage[0];
    EXPECT_EQ(tip.GetItemText(res::footswitch::IDC_MIRROR).toStdString(), kIncrementText);
    EXPECT_EQ(g_settingsV2.GetFSOpMode(0, 1), 4);
    EXPECT_EQ(MirroredTipFirstShown::RingOn(g_settingsV2.GetImage(), 0, 2),
              (std::vector<uint8_t>{2, 0xC0, 20}));
}

INSTANTIATE_TEST_SUITE_P(Pages, MirroredTipFirstShown, testing::ValuesIn(kFirstShownTips),
                         [](const testing::TestParamInfo<FirstShownTip>& info) { return info.param.name; });

} // namespace
