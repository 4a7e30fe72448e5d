/*
 * Tests the controller-jack configuration page against a simulated box. A fixture shows the host
 * page online or offline and exposes the page for each jack, the shared settings objects and a
 * queue of scripted message-box answers. Each test picks list entries, clicks controls or injects
 * box faults, then checks the stored settings, the list selections and the requests the box
 * received. Heel calibration reads two analog channels per jack, and parameterised cases pair
 * those readings with the expected heel index or with failure.
 */
#include "tests/gui/config/ConfigPageFixture.h"

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "res/CtrlPageIds.h"

#include <ostream>
#include <string>

using namespace configtest;
using namespace res::ctrl;

namespace {

// The exact prompt expected before calibration, with CRLF pairs between its paragraphs.
const QString kCalibrateText =
    "To calibrate the heel position, put the Expression pedal in heel position and press OK.\r\n\r\n"
    "The actual pedal value will be read, and the scale will be adjusted so this position will correspond to "
    "MIDI value 0.";

class CtrlPageTest : public ConfigPageFixture {
protected:
    // The analog channels read, in order.
    std::vector<int> AnalogChannelsRead() {
        std::vector<int> channels;
        for (const auto& request : m_box->Box().Requests())
            if (request.size() > SYSEX_PARAM_POS && request[SYSEX_CMD_POS] == CMD_READ_ANALOG)
                channels.push_back(request[SYSEX_PARAM_POS] | (request[SYSEX_PARAM_POS + 1] << 4));
        return channels;
    }
};

// Channel entries are shown 1-based, and CC 0 reads "Off". The 129 heel entries run from -64 at
// index 0 to 0 at index 64.
TEST_F(CtrlPageTest, ListsAndTitlesOfEachJack) {
    ShowOnline(3, SampleImageV2());
    for (int jack : {0, 1}) {
        CPropPageCtrl& page = CtrlPage(jack);
        ASSERT_TRUE(page.HasWindow());
        EXPECT_EQ(EntryCount(page, IDC_CHANNEL), 16);
        EXPECT_EQ(EntryText(page, IDC_CHANNEL, 0), "1");
        EXPECT_EQ(EntryCount(page, IDC_CC), 128);
        EXPECT_EQ(EntryText(page, IDC_CC, 0), "0 (Off)");
        EXPECT_EQ(EntryText(page, IDC_CC, 127), "127");
        EXPECT_EQ(EntryCount(page, IDC_CURVE), 6);
        EXPECT_EQ(EntryText(page, IDC_CURVE, 4), "REV SLOW (Lin->Log)");
        EXPECT_EQ(EntryCount(page, IDC_HEEL), 129);
        EXPECT_EQ(EntryText(page, IDC_HEEL, 0), "-64");
        EXPECT_EQ(EntryText(page, IDC_HEEL, 64), "0");
        const QString n = QString::number(jack + 1);
        EXPECT_EQ(page.GetItemText(IDC_PEDAL_GROUP), "CTRL" + n + " Expression Pedal:");
        EXPECT_EQ(page.GetItemText(IDC_SWITCH_GROUP), "CTRL" + n + " Dual Footswitch:");
        EXPECT_EQ(page.m_nCtrl, jack);
    }
}

// Settings for jack 2 sit at index 1, and each list choice is written to the settings at once,
// without any apply step.
TEST_F(CtrlPageTest, ListChoicesGoStraightToTheJacksSettings) {
    ShowOnline(3, SampleImageV2());
    CPropPageCtrl& ctrl2 = CtrlPage(1);

    ui::testing::chooseComboEntry(ctrl2, IDC_CHANNEL, 15);
    ui::testing::chooseComboEntry(ctrl2, IDC_CC, 127);
    ui::testing::chooseComboEntry(ctrl2, IDC_CURVE, 3);
    ui::testing::chooseComboEntry(ctrl2, IDC_HEEL, 0);

    EXPECT_EQ(g_settingsV2.GetExprChnl(1), 15);
    EXPECT_EQ(g_settingsV2.GetExprCC(1), 127);
    EXPECT_EQ(g_settingsV2.GetExprCurve(1), 3);
    EXPECT_EQ(g_settingsV2.GetExprHeelCalib(1), 0);
    EXPECT_EQ(g_settingsV2.GetExprChnl(0), 5); // the other jack untouched
    // After one timer tick the write control is expected to be drawn red, following the changed
    // settings.
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), QColor(255, 0, 0));
}

// Clicking control 1110 on the host page reloads the shown jack from the box, so the local CC of 1
// is replaced by 74.
TEST_F(CtrlPageTest, ConfigReadReloadsTheShownJack) {
    ShowOnline(3, SampleImageV2());
    CPropPageCtrl& ctrl1 = CtrlPage(0);
    ui::testing::chooseComboEntry(ctrl1, IDC_CC, 1);
    ASSERT_EQ(g_settingsV2.GetExprCC(0), 1);

    ui::testing::click(m_page, 1110);

    EXPECT_EQ(Selection(ctrl1, IDC_CC), 74);
}

TEST_F(CtrlPageTest, FootswitchTabsAreLabelledForTheJack) {
    ShowOnline(3, SampleImageV2());
    for (int jack : {0, 1}) {
        CPropPageCtrl& page = CtrlPage(jack);
        const QString n = QString::number(jack + 1);
        ASSERT_EQ(page.m_sheet.GetPageCount(), 2);
        EXPECT_EQ(page.m_sheet.GetTabText(0), "FS TIP CTRL" + n);
        EXPECT_EQ(page.m_sheet.GetTabText(1), "FS RING CTRL" + n);
        EXPECT_EQ(page.m_sheet.GetTabImage(0), 0);
        EXPECT_EQ(page.m_sheet.GetTabImage(1), 1);
        EXPECT_EQ(page.m_switchPage[0].m_nSwitch, 0);
        EXPECT_EQ(page.m_switchPage[1].m_nSwitch, 1);
        EXPECT_EQ(page.m_switchPage[0].m_nCtrl, jack);
        EXPECT_EQ(page.m_switchPage[1].m_nCtrl, jack);
    }
}

// Only the active footswitch tab has a window. A channel change reaches it at once, and the second
// tab shows the same channel once it is activated.
TEST_F(CtrlPageTest, ChannelChangeShowsAtOnceInTheShownFootswitchPage) {
    ShowOnline(3, SampleImageV2());
    CPropPageCtrl& page = CtrlPage(1);
    ASSERT_TRUE(page.m_switchPage[0].HasWindow());
    ASSERT_FALSE(page.m_switchPage[1].HasWindow());

    ui::testing::chooseComboEntry(page, IDC_CHANNEL, 12);

    EXPECT_EQ(Selection(page.m_switchPage[0], 1041), 12);
    page.m_sheet.SetActivePage(1);
    ASSERT_TRUE(page.m_switchPage[1].HasWindow());
    EXPECT_EQ(Selection(page.m_switchPage[1], 1041), 12);
}

// Removing and re-showing the host page must rebuild each jack page with both footswitch tabs, not
// add or lose any.
TEST_F(CtrlPageTest, RecreatedWindowsKeepTwoFootswitchPages) {
    ShowOffline();
    CtrlPage(0);
    CtrlPage(1);
    RemovePage();
    ShowPage();
    for (int jack : {0, 1}) {
        CPropPageCtrl& page = CtrlPage(jack);
        EXPECT_EQ(page.m_sheet.GetPageCount(), 2);
        EXPECT_EQ(page.m_sheet.GetTabText(1), "FS RING CTRL" + QString::number(jack + 1));
    }
}

// One calibration reading: the heel and reference values put on the jack's two analog inputs, and
// the heel list index that should result.
struct CalibrationCase {
    int jack;
    uint16_t heel;
    uint16_t reference;
    int heelIndex; // -1: "Failed"
};

// Lets the test framework print a case readably on failure, with the jack shown 1-based.
void PrintTo(const CalibrationCase& c, std::ostream* out) {
    *out << "jack " << c.jack + 1 << ", heel " << c.heel << ", reference " << c.reference;
}

// Builds the case name suffix, for example Jack1Heel1000Reference4000.
std::string CalibrationName(const testing::TestParamInfo<CalibrationCase>& info) {
    return "Jack" + std::to_string(info.param.jack + 1) + "Heel" + std::to_string(info.param.heel) +
           "Reference" + std::to_string(info.param.reference);
}

class CalibrationTest : public CtrlPageTest, public testing::WithParamInterface<CalibrationCase> {};

TEST_P(CalibrationTest, ReadsTheJacksInputsAndSetsTheHeel) {
    const CalibrationCase c = GetParam();
    ShowOnline(3, SampleImageV2());
    // Jack n uses analog channel 2n for the heel and 2n+1 for the reference, so jack 2 reads
    // channels 2 and 3.
    m_box->Box().SetAnalog(static_cast<size_t>(2 * c.jack), c.heel);
    m_box->Box().SetAnalog(static_cast<size_t>(2 * c.jack + 1), c.reference);
    CPropPageCtrl& page = CtrlPage(c.jack);
    const int heelBefore = g_settingsV2.GetExprHeelCalib(static_cast<uint8_t>(c.jack));
    // The OK answer is queued before the click, because the calibration prompt is modal and takes
    // the next queued answer.
    m_boxes.Answer(ui::IDOK);

    ui::testing::click(page, IDC_CALIBRATE);

    std::vector<int> channels = AnalogChannelsRead();
    // For example, a resent read turns {2, 2, 3} into {2, 3}, since only neighbouring repeats are
    // dropped.
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end()); // resent requests
    EXPECT_EQ(channels, (std::vector<int>{2 * c.jack, 2 * c.jack + 1}));
    ASSERT_GE(m_boxes.requests().size(), 1u);
    EXPECT_EQ(m_boxes.requests()[0].text, kCalibrateText);
    EXPECT_EQ(m_boxes.requests()[0].buttons, ui::Buttons::OkCancel);
    // On a failed reading the last box says "Failed" and the stored heel keeps its earlier value.
    if (c.heelIndex < 0) {
        EXPECT_EQ(m_boxes.texts().back(), "Failed");
        EXPECT_EQ(g_settingsV2.GetExprHeelCalib(static_cast<uint8_t>(c.jack)), heelBefore);
        return;
    }
    // On success no box follows the prompt. The index maps to an offset by subtracting 64, so
    // index 32 shows "-32".
    EXPECT_EQ(m_boxes.requests().size(), 1u);
    EXPECT_EQ(g_settingsV2.GetExprHeelCalib(static_cast<uint8_t>(c.jack)), c.heelIndex);
    EXPECT_EQ(Selection(page, IDC_HEEL), c.heelIndex);
    EXPECT_EQ(EntryText(page, IDC_HEEL, c.heelIndex), QString::number(c.heelIndex - 64));
}

// The equal readings 3000/3000 and 2000/4000 both expect index 0, and heel 0 with reference 4000
// expects 64. A zero or tiny reference, or a heel of 0xFFFF, must fail.
INSTANTIATE_TEST_SUITE_P(Readings, CalibrationTest,
                         testing::Values(CalibrationCase{0, 1000, 4000, 32},
                                         CalibrationCase{1, 1000, 4000, 32}, CalibrationCase{0, 0, 4000, 64},
                                         CalibrationCase{0, 3000, 3000, 0}, CalibrationCase{1, 2000, 4000, 0},
                                         CalibrationCase{0, 0, 1, -1}, CalibrationCase{1, 0, 0, -1},
                                         CalibrationCase{0, 0xFFFF, 4000, -1}),
                         CalibrationName);

// Every analog read goes unanswered. Only channel 0 may have been asked, so the reference read is
// never attempted, and the heel stays at 40.
TEST_F(CtrlPageTest, FailedFirstReadSaysFailedWithoutTheSecond) {
    ShowOnline(3, SampleImageV2());
    ExpectSilentBox();
    m_box->Box().AddFault({.fault = sim::Fault::NoReply, .command = CMD_READ_ANALOG, .times = -1});
    CPropPageCtrl& page = CtrlPage(0);
    m_boxes.Answer(ui::IDOK);

    ui::testing::click(page, IDC_CALIBRATE);

    const std::vector<int> channels = AnalogChannelsRead();
    EXPECT_FALSE(channels.empty());
    EXPECT_TRUE(std::all_of(channels.begin(), channels.end(), [](int ch) { return ch == 0; }));
    EXPECT_EQ(m_boxes.texts().back(), "Failed");
    EXPECT_EQ(g_settingsV2.GetExprHeelCalib(0), 40);
}

// With Cancel, the prompt is the only box shown and no analog read is sent.
TEST_F(CtrlPageTest, CancelledCalibrationReadsNothing) {
    ShowOnline(3, SampleImageV2());
    CPropPageCtrl& page = CtrlPage(0);
    m_boxes.Answer(ui::IDCANCEL);

    ui::testing::click(page, IDC_CALIBRATE);

    EXPECT_TRUE(AnalogChannelsRead().empty());
    EXPECT_EQ(m_boxes.requests().size(), 1u);
}

// Offline, the calibrate button is disabled but still visible. OnCalibrate is called directly to
// reach the closed-link error, and the heel stays at 64, the offset-0 index.
TEST_F(CtrlPageTest, CalibrationWithClosedLinkSaysSo) {
    ShowOffline();
    CPropPageCtrl& page = CtrlPage(0);
    EXPECT_FALSE(page.IsItemEnabled(IDC_CALIBRATE));
    for (int id : {IDC_CURVE_LABEL, IDC_CURVE, IDC_HEEL_LABEL, IDC_HEEL, IDC_CALIBRATE})
        EXPECT_TRUE(page.IsItemVisible(id)) << id;

    m_boxes.Answer(ui::IDOK);
    page.OnCalibrate();

    EXPECT_EQ(m_boxes.texts().back(), "Error: Communication is closed");
    EXPECT_EQ(g_settingsV2.GetExprHeelCalib(0), 64);
}

// A version-1 image hides curve, heel and calibration, and its list choices go to g_settingsV1
// instead.
TEST_F(CtrlPageTest, VersionOneBoxHasNoCurveHeelOrCalibrate) {
    ShowOnline(1, SampleImageV1(), 4);
    CPropPageCtrl& page = CtrlPage(0);

    for (int id : {IDC_CURVE_LABEL, IDC_CURVE, IDC_HEEL_LABEL, IDC_HEEL, IDC_CALIBRATE})
        EXPECT_FALSE(page.IsItemVisible(id)) << id;
    EXPECT_EQ(Selection(page, IDC_CHANNEL), 3);
    EXPECT_EQ(Selection(page, IDC_CC), 11);
    ui::testing::chooseComboEntry(page, IDC_CHANNEL, 8);
    EXPECT_EQ(g_settingsV1.GetExprChnl(0), 8);
}

// Curve 7 and CC 200 lie past the 6 and 128 list entries, so neither list selects anything.
TEST_F(CtrlPageTest, StoredValueOutsideItsListLeavesNoSelection) {
    ShowOffline();
    CPropPageCtrl& page = CtrlPage(0);
    g_settingsV2.SetExprCurve(0, 7);
    g_settingsV2.SetExprCC(0, 200);
    page.UpdateData(false);
    EXPECT_EQ(Selection(page, IDC_CURVE), -1);
    EXPECT_EQ(Selection(page, IDC_CC), -1);
    // A change of another list keeps the values that have no entry as they are stored.
    ui::testing::chooseComboEntry(page, IDC_CHANNEL, 4);
    EXPECT_EQ(g_settingsV2.GetExprChnl(0), 4);
    EXPECT_EQ(g_settingsV2.GetExprCurve(0), 7);
    EXPECT_EQ(g_settingsV2.GetExprCC(0), 200);
}

} // namespace

namespace {

// The parameter is how many analog reads succeed before the port vanishes: 0 hits the heel reading
// and 1 hits the reference reading.
class VanishingCalibrationTest : public CtrlPageTest, public testing::WithParamInterface<int> {};

// A port that disappears during either reading raises a device-layer error: its text is shown and
// the heel value, the settings and the main window stay as they were.
TEST_P(VanishingCalibrationTest, ReportsTheErrorAndKeepsTheHeel) {
    ShowOnline(3, SampleImageV2());
    m_box->Box().SetAnalog(0, 1000);
    m_box->Box().SetAnalog(1, 4000);
    CPropPageCtrl& page = CtrlPage(0);
    const auto before = ImageOf(g_settingsV2);
    m_box->Box().AddFault({.fault = sim::Fault::VanishPort, .command = CMD_READ_ANALOG, .skip = GetParam()});
    m_boxes.Answer(ui::IDOK);

    ui::testing::click(page, IDC_CALIBRATE);

    const std::vector<QString> texts = m_boxes.texts();
    // Two texts are expected: the calibration prompt and then the device-layer error text, which
    // is neither empty nor the plain "Failed".
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FALSE(texts.back().isEmpty());
    EXPECT_NE(texts.back(), "Failed");
    EXPECT_EQ(ImageOf(g_settingsV2), before);
    EXPECT_EQ(page.m_nHeelCalib, 40);
    EXPECT_EQ(Selection(page, IDC_HEEL), 40);
    EXPECT_TRUE(m_host.IsWindowEnabled());

    // Any exception from closing the vanished port is swallowed, so only the assertions above
    // decide the result.
    try {
        g_communicator.Close();
    } catch (const std::exception&) {
    }
}

INSTANTIATE_TEST_SUITE_P(EitherReading, VanishingCalibrationTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? "DuringTheHeelReading" : "DuringTheReferenceReading";
                         });

} // namespace
