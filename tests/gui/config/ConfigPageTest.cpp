/*
 * Drives the config page through its buttons, lists and file dialogs against a simulated box on
 * the loopback backend. It checks the working and device settings images, the box's memory, the
 * message box texts and the Write button's blink. Each test shows the page through
 * ConfigPageFixture, arms any fault on the box or its backend before the click that should meet
 * it, then clicks through ui::testing. Failure cases run from tables, and each case is named
 * through PrintTo and the instantiation's name generator. A last suite checks that no text is
 * clipped and that the jack frames fit the config page.
 */
#include "tests/gui/config/ConfigPageFixture.h"

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "platform/midi/LoopbackBackend.h"
#include "res/ConfigPageIds.h"
#include "settings/ImageCompare.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <csignal>

#include <ostream>
#include <set>

using namespace configtest;
using namespace res::config;

namespace {

// The two faces the Write button alternates between while the working settings differ from the
// device copy. A steady button has no face colour, so WriteFace().isValid() is false.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// The offsets of the eight blocks of a version-1 transfer, 32 apart. The last one, 224, plus 32
// reaches 256, which covers the 242 bytes compared after such a write.
const std::set<int> kShortImageBlocks{0, 32, 64, 96, 128, 160, 192, 224};

class ConfigPageTest : public ConfigPageFixture {
protected:
    // The memory offsets the box was asked for with the command (a resent request counts once).
    std::set<int> BlockOffsets(uint8_t command) {
        std::set<int> offsets;
        // Requests too short to hold both parameter bytes are skipped. The offset is the first
        // byte OR'd with the second shifted left by 4, so the bytes 0 and 6 give 96.
        for (const auto& request : m_box->Box().Requests())
            if (request.size() > SYSEX_PARAM_POS + 1 && request[SYSEX_CMD_POS] == command)
                offsets.insert(request[SYSEX_PARAM_POS] | (request[SYSEX_PARAM_POS + 1] << 4));
        return offsets;
    }
};

// After the first read, both the working and the device image equal the box's memory, and each
// list's selection index is the stored value. Timer 1 is the blink timer. Because nothing differs,
// a tick leaves the face unset and no message box appears.
TEST_F(ConfigPageTest, ReadAtStartFillsEveryControlAndStartsSteady) {
    ShowOnline(3, SampleImageV2());

    EXPECT_EQ(ImageOf(g_settingsV2), SampleImageV2());
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2());
    EXPECT_EQ(Selection(m_page, IDC_MODE), 3);
    EXPECT_EQ(Selection(m_page, IDC_CHNL_UPR), 15);
    EXPECT_EQ(Selection(m_page, IDC_CHNL_LWR), 4);
    EXPECT_EQ(m_page.m_bMerge, 1);
    EXPECT_EQ(m_page.m_bBridgeDisable, 0);
    EXPECT_EQ(EntryText(m_page, IDC_MODE, 3), "Receive and Send to a Controller");
    EXPECT_EQ(EntryText(m_page, IDC_CHNL_UPR, 15), "16");

    CPropPageCtrl& ctrl1 = CtrlPage(0);
    // The CTRL pages' lists show their jack's values from SampleImageV2 as selection indexes: 5,
    // 74, 2 and 40 for CTRL1; 9, 0, 5 and 100 for CTRL2.
    EXPECT_EQ(Selection(ctrl1, 1034), 5);
    EXPECT_EQ(Selection(ctrl1, 1037), 74);
    EXPECT_EQ(Selection(ctrl1, 1135), 2);
    EXPECT_EQ(Selection(ctrl1, 1136), 40);
    CPropPageCtrl& ctrl2 = CtrlPage(1);
    EXPECT_EQ(Selection(ctrl2, 1034), 9);
    EXPECT_EQ(Selection(ctrl2, 1037), 0);
    EXPECT_EQ(Selection(ctrl2, 1135), 5);
    EXPECT_EQ(Selection(ctrl2, 1136), 100);

    EXPECT_TRUE(m_page.HasTimer(1));
    EXPECT_EQ(g_blinkTimerId, 1);
    // The test drives the blink timer by hand through OnTimer, using the id held in
    // g_blinkTimerId.
    m_page.OnTimer(1);
    EXPECT_FALSE(WriteFace().isValid());
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(ConfigPageTest, ReadButtonBringsTheBoxImageBack) {
    ShowOnline(3, SampleImageV2());
    // Setting the global and calling UpdateData(false) puts mode 0 on the page without touching
    // the box. The Read can then be seen bringing back 3.
    g_settingsV2.SetZerbMode(0);
    m_page.UpdateData(false);
    ASSERT_EQ(Selection(m_page, IDC_MODE), 0);

    ui::testing::click(m_page, IDC_READ);

    EXPECT_EQ(Selection(m_page, IDC_MODE), 3);
    EXPECT_EQ(ImageOf(g_settingsV2), SampleImageV2());
}

TEST_F(ConfigPageTest, ReadTakesTheBoxImageAsTheDeviceCopy) {
    ShowOnline(3, SampleImageV2());
    EEPROM_DATA_V2 changedOnTheBox;
    changedOnTheBox.SetDefaults();
    changedOnTheBox.SetMustangChnlLwr(9);
    // The box's memory changes after the first read. A Read must take this new image as both the
    // working and the device copy, and the following tick stays steady because the two agree.
    m_box->Box().SetMemory(ImageOf(changedOnTheBox));

    ui::testing::click(m_page, IDC_READ);

    EXPECT_EQ(ImageOf(g_settingsV2), ImageOf(changedOnTheBox));
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), ImageOf(changedOnTheBox));
    m_page.OnTimer(1);
    EXPECT_FALSE(WriteFace().isValid());
}

TEST_F(ConfigPageTest, ChangeBlinksWriteRedAndWhiteUntilWritten) {
    ShowOnline(3, SampleImageV2());

    // Choosing an entry writes the global at once. The first tick paints red and the second white.
    // A tick for another timer id leaves the face as it was.
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 0);
    EXPECT_EQ(g_settingsV2.GetZerbMode(), 0);
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), kRed);
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), kWhite);
    m_page.OnTimer(2); // not the indicator's timer
    EXPECT_EQ(WriteFace(), kWhite);

    ui::testing::click(m_page, IDC_WRITE);

    // A Write puts the 254-byte image into the box and takes a new device copy. The timer keeps
    // running, but the button stays steady.
    EXPECT_EQ(BoxMemory(254), ImageOf(g_settingsV2));
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), ImageOf(g_settingsV2));
    EXPECT_TRUE(m_page.HasTimer(1));
    m_page.OnTimer(1);
    EXPECT_FALSE(WriteFace().isValid());
    EXPECT_TRUE(m_boxes.requests().empty());
}

TEST_F(ConfigPageTest, ListChoicesStoreTheirIndexes) {
    ShowOnline(3, SampleImageV2());

    ui::testing::chooseComboEntry(m_page, IDC_CHNL_UPR, 15);
    ui::testing::chooseComboEntry(m_page, IDC_CHNL_LWR, 0);
    // Clicking the merge check box flips the flag from the sample's 1 to 0.
    ui::testing::click(m_page, IDC_MERGE);

    EXPECT_EQ(g_settingsV2.GetMustangChnlUpr(), 15);
    EXPECT_EQ(g_settingsV2.GetMustangChnlLwr(), 0);
    EXPECT_EQ(g_settingsV2.GetMergeFlag(), 0);
}

TEST_F(ConfigPageTest, FailedWriteKeepsBlinking) {
    ShowOnline(3, SampleImageV2());
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 1);
    ExpectSilentBox();
    // With times -1 the fault meets every write request, and ExpectSilentBox shortens each wait.
    // The device copy stays at the sample, so the page still differs from it and the next tick is
    // red.
    m_box->Box().AddFault({.fault = sim::Fault::NoReply, .command = CMD_WRITE_MEMORY, .times = -1});

    ui::testing::click(m_page, IDC_WRITE);

    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2());
    EXPECT_TRUE(m_page.HasTimer(1));
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), kRed);
}

TEST_F(ConfigPageTest, FailedResetKeepsTheDeviceCopyAndBlinks) {
    ShowOnline(3, SampleImageV2());
    ExpectSilentBox();
    m_box->Box().AddFault({.fault = sim::Fault::NoReply, .command = CMD_WRITE_MEMORY, .times = -1});
    // IDYES answers the Reset's confirmation. The defaults replace the working settings even
    // though no write succeeds, while the device copy and the caption stay as they were.
    m_boxes.Answer(ui::IDYES);

    ui::testing::click(m_page, IDC_RESET);

    EEPROM_DATA_V2 defaults;
    defaults.SetDefaults();
    EXPECT_EQ(ImageOf(g_settingsV2), ImageOf(defaults));
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2());
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);
    // The indicator goes on ticking while a Reset writes, so either colour may come first.
    m_page.OnTimer(1);
    const QColor first = WriteFace();
    EXPECT_TRUE(first == kRed || first == kWhite);
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), first == kRed ? kWhite : kRed);
}

// Every way a Write or a Reset can fail is told, with how many blocks the box confirmed: the box may
// now hold a mix of old and new settings. No snapshot is taken, so the Write button goes on blinking.
enum class WriteFailure { Silent, WrongEcho, SendError, InputError, PortVanishes };

// One row of kWriteFailureCases. The button is IDC_WRITE or IDC_RESET. deviceText is null when
// kThreeOfEight alone is expected.
struct WriteFailureCase {
    const char* name;
    int button;
    WriteFailure failure;
    const char* deviceText; // the device layer's own text, after the rest
};

// gtest uses PrintTo to show a parameter in failure output; it prints the case name.
void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

// It is 3 of 8 because every case arms its failure at the fourth block, offset 96 = 3 × 32, after
// blocks 0, 32 and 64 were confirmed.
const QString kThreeOfEight =
    "Failed writing configuration data\r\nThe ZERB-20 confirmed 3 of 8 blocks; it may "
    "hold a mix of old and new settings.";

// Each name becomes a test name through the instantiation's name generator, so names must be
// unique and hold only letters.
const WriteFailureCase kWriteFailureCases[] = {
    {"WriteToASilentBox", IDC_WRITE, WriteFailure::Silent, nullptr},
    {"WriteWithAWrongEcho", IDC_WRITE, WriteFailure::WrongEcho, nullptr},
    {"WriteWhoseSendFails", IDC_WRITE, WriteFailure::SendError, "The MIDI driver reported an error."},
    {"WriteWhoseInputFails", IDC_WRITE, WriteFailure::InputError,
     "Not enough memory for the MIDI operation."},
    {"ResetToASilentBox", IDC_RESET, WriteFailure::Silent, nullptr},
    {"ResetWithAWrongEcho", IDC_RESET, WriteFailure::WrongEcho, nullptr},
    {"WriteWhosePortVanishes", IDC_WRITE, WriteFailure::PortVanishes,
     "The MIDI port is no longer available. The device may have been unplugged."},
    {"ResetWhoseSendFails", IDC_RESET, WriteFailure::SendError, "The MIDI driver reported an error."},
    {"ResetWhosePortVanishes", IDC_RESET, WriteFailure::PortVanishes,
     "The MIDI port is no longer available. The device may have been unplugged."},
};

class FailedWriteTest : public ConfigPageTest, public testing::WithParamInterface<WriteFailureCase> {
protected:
    // The device layer fails the operation at the fourth block, the first attempt of each block
    // calling it once.
    void FailAtFourthBlock(platform::midi::MidiOperation operation, platform::midi::MidiResult error) {
        m_box->Backend().setHook(operation, [this, operation, error] {
            // The hook runs on every call of the operation. On the fourth call it arms one failure
            // of that operation with the given error. A case uses at most one of the two arming
            // helpers, so they can share m_calls.
            if (++m_calls == 4)
                m_box->Backend().setFailure(operation, error, 1);
        });
    }
    // The device layer cannot queue an input buffer for the fourth block's reply: the first one
    // after three more replies were taken (each stops recording, which resets the input).
    void FailInputOfFourthBlock() {
        using platform::midi::MidiOperation;
        // The ResetInput count is taken after the first read, so taken + 3 means three replies of
        // this click were taken. The && short-circuits: m_calls rises only on matching calls, so
        // the failure is armed just once.
        const int taken = m_box->Backend().callCount(MidiOperation::ResetInput);
        m_box->Backend().setHook(MidiOperation::AddInputBuffer, [this, taken] {
            if (m_box->Backend().callCount(MidiOperation::ResetInput) == taken + 3 && ++m_calls == 1)
                m_box->Backend().setFailure(MidiOperation::AddInputBuffer,
                                            platform::midi::MidiResult::NoMemory, 1);
        });
    }
    int m_calls = 0;
};

TEST_P(FailedWriteTest, SaysHowFarItGotAndKeepsBlinking) {
    using platform::midi::MidiOperation;
    using platform::midi::MidiResult;
    const WriteFailureCase& c = GetParam();
    ShowOnline(3, SampleImageV2());
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 1);
    switch (c.failure) {
    case WriteFailure::Silent:
        ExpectSilentBox();
        // The fourth block goes unanswered three times, with shortened waits. The test expects the
        // transfer to give up there.
        m_box->Box().AddFault(
            {.fault = sim::Fault::NoReply, .command = CMD_WRITE_MEMORY, .param = 96, .times = 3});
        break;
    case WriteFailure::WrongEcho:
        m_box->Box().AddFault(
            {.fault = sim::Fault::WrongCommandEcho, .command = CMD_WRITE_MEMORY, .param = 96});
        break;
    case WriteFailure::SendError:
        FailAtFourthBlock(MidiOperation::SendLong, MidiResult::DriverError);
        break;
    case WriteFailure::InputError:
        FailInputOfFourthBlock();
        break;
    case WriteFailure::PortVanishes:
        m_box->Box().AddFault({.fault = sim::Fault::VanishPort, .command = CMD_WRITE_MEMORY, .param = 96});
        break;
    }
    // Only a Reset asks for confirmation; a Write takes no answer before it fails.
    m_boxes.Answer(ui::IDYES);

    ui::testing::click(m_page, c.button);

    // The hooks capture this and m_box. Clearing them keeps the Close below, and the teardown,
    // from counting calls or arming further failures.
    m_box->Backend().setHook(MidiOperation::SendLong, nullptr);
    m_box->Backend().setHook(MidiOperation::AddInputBuffer, nullptr);
    std::vector<QString> expected;
    if (c.button == IDC_RESET)
        expected.push_back("Are you sure you want to reset the ZERB-20 to factory defaults?");
    // The device layer's text, when there is one, follows the shared message after a CR LF.
    expected.push_back(c.deviceText ? kThreeOfEight + "\r\n" + c.deviceText : kThreeOfEight);
    EXPECT_EQ(m_boxes.texts(), expected);
    // A failed Write or Reset takes no snapshot, so the device copy stays at the sample. The page
    // therefore keeps differing: two ticks give two different valid faces, and the main window
    // stays enabled.
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2()) << "no snapshot";
    if (c.button == IDC_RESET) {
        EEPROM_DATA_V2 defaults;
        defaults.SetDefaults();
        EXPECT_EQ(ImageOf(g_settingsV2), ImageOf(defaults)) << "the defaults stay on the page";
    }
    EXPECT_TRUE(m_page.HasTimer(1));
    m_page.OnTimer(1);
    const QColor first = WriteFace();
    m_page.OnTimer(1);
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(WriteFace().isValid());
    EXPECT_NE(WriteFace(), first) << "the Write button blinks";
    EXPECT_TRUE(m_host.IsWindowEnabled());
    // Closing a link whose port vanished may raise again; that belongs to the disconnect.
    try {
        g_communicator.Close();
    } catch (const std::exception&) {
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteTest, testing::ValuesIn(kWriteFailureCases),
                         [](const testing::TestParamInfo<WriteFailureCase>& info) {
                             return info.param.name;
                         });

// The phase survives a steady spell: the next difference starts where the last one stopped.
TEST_F(ConfigPageTest, BlinkPhaseCarriesOverAWrite) {
    // The first tick paints red, and the Write then makes the button steady. The next change's
    // first tick is white: the phase goes on from where it stopped rather than starting again at
    // red.
    ShowOnline(3, SampleImageV2());
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 0);
    m_page.OnTimer(1);
    ASSERT_EQ(WriteFace(), kRed);
    ui::testing::click(m_page, IDC_WRITE);
    m_page.OnTimer(1);
    ASSERT_FALSE(WriteFace().isValid());

    ui::testing::chooseComboEntry(m_page, IDC_MODE, 1);
    m_page.OnTimer(1);

    EXPECT_EQ(WriteFace(), kWhite);
}

TEST_F(ConfigPageTest, FailedReadReportsAndBlinks) {
    ShowOnline(3, SampleImageV2());
    // Every request for offset 96 goes unanswered, so the read stops after blocks 0, 32 and 64,
    // the first 96 bytes.
    m_box->Box().AddFault(
        {.fault = sim::Fault::NoReply, .command = CMD_READ_MEMORY, .param = 96, .times = -1});

    ui::testing::click(m_page, IDC_READ);

    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Failed reading configuration data"});
    // Zeros where no block arrived; the footswitch pages then rebuild their messages on reload.
    EEPROM_DATA_V2 expected;
    // The expected image is zeros, then the sample's first 96 bytes, then switch messages rebuilt
    // from that mix.
    std::fill_n(expected.GetImage(), expected.GetImageSize(), uint8_t{0});
    std::copy_n(SampleImageV2().begin(), 96, expected.GetImage());
    expected.BuildSwitchMessages();
    EXPECT_EQ(ImageOf(g_settingsV2), ImageOf(expected));
    // A failed Read leaves the device copy at the sample, so the page differs and blinks.
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2());
    // The indicator went on ticking during the read, so either colour may come first.
    m_page.OnTimer(1);
    const QColor first = WriteFace();
    EXPECT_TRUE(first == kRed || first == kWhite);
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), first == kRed ? kWhite : kRed);
}

TEST_F(ConfigPageTest, FailedFirstReadStillTakesTheSnapshotAndStartsTheTimer) {
    ResetGlobals(3, 0, false);
    // The box is built without ShowOnline, with LoopbackBox's default configuration. This puts the
    // fault on every read in place before OpenCommunicator and before the page's first read.
    m_box = std::make_unique<sim::LoopbackBox>();
    ExpectSilentBox();
    m_box->Box().AddFault({.fault = sim::Fault::NoReply, .command = CMD_READ_MEMORY, .times = -1});
    m_box->OpenCommunicator();
    ShowPage();

    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Failed reading configuration data"});
    // The snapshot follows the read: the device copy holds the zeroed image, not the defaults.
    EXPECT_EQ(g_deviceSettingsV2.GetZerbMode(), 0);
    EXPECT_EQ(g_deviceSettingsV2.GetMustangChnlUpr(), 0);
    EXPECT_TRUE(m_page.HasTimer(1));
}

TEST_F(ConfigPageTest, ResetAsksThenWritesDefaultsAndDropsTheFileName) {
    ShowOnline(3, SampleImageV2());
    const QString file = m_dir.filePath("live.z20");
    ASSERT_TRUE(g_settingsV2.SaveToFile(file.toStdString()));
    m_files.Answer(file);
    // Opening a saved file puts its name in the caption and in m_strFilePath; a confirmed Reset
    // must then drop both.
    ui::testing::click(m_page, IDC_OPEN);
    ASSERT_EQ(m_host.GetWindowText(), "live.z20 - " + kMainCaption);

    // With IDNO, no write request reaches the box and the file path is kept.
    m_boxes.Answer(ui::IDNO);
    ui::testing::click(m_page, IDC_RESET);
    EXPECT_EQ(m_box->Box().RequestCount(CMD_WRITE_MEMORY), 0u);
    EXPECT_EQ(m_page.m_strFilePath, file.toStdString());

    m_boxes.Answer(ui::IDYES);
    ui::testing::click(m_page, IDC_RESET);

    // There are two requests: the declined confirmation and the accepted one, both asked with Yes
    // and No buttons.
    ASSERT_EQ(m_boxes.requests().size(), 2u);
    EXPECT_EQ(m_boxes.requests()[1].text, "Are you sure you want to reset the ZERB-20 to factory defaults?");
    EXPECT_EQ(m_boxes.requests()[1].buttons, ui::Buttons::YesNo);
    EEPROM_DATA_V2 defaults;
    defaults.SetDefaults();
    EXPECT_EQ(ImageOf(g_settingsV2), ImageOf(defaults));
    EXPECT_EQ(BoxMemory(254), ImageOf(defaults));
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), ImageOf(defaults));
    // Index 1 is the mode the defaults hold.
    EXPECT_EQ(Selection(m_page, IDC_MODE), 1);
    EXPECT_TRUE(m_page.m_strFilePath.empty());
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);

    // Cancelling an Open afterwards shows the dialog starting with no file name, which shows that
    // the path was cleared.
    m_files.Answer(std::nullopt);
    ui::testing::click(m_page, IDC_OPEN);
    EXPECT_EQ(m_files.requests().back().initialFile, "");
}

TEST_F(ConfigPageTest, OpenOnlineBlinksUntilWritten) {
    ShowOnline(3, SampleImageV2());
    EEPROM_DATA_V2 other;
    other.SetDefaults();
    other.SetMustangChnlUpr(2);
    const QString file = m_dir.filePath("other.z20");
    ASSERT_TRUE(other.SaveToFile(file.toStdString()));
    m_files.Answer(file);

    ui::testing::click(m_page, IDC_OPEN);

    const ui::FileDialogRequest& request = m_files.requests().at(0);
    EXPECT_TRUE(request.open);
    // The filter string has a label, a pattern and a closing empty pair, separated by bars.
    EXPECT_EQ(request.filter, "ZERB-20 Settings (.z20)|*.z20||");
    EXPECT_EQ(request.defaultExt, "*.z20");
    EXPECT_FALSE(request.overwritePrompt);
    EXPECT_EQ(Selection(m_page, IDC_CHNL_UPR), 2);
    EXPECT_EQ(m_host.GetWindowText(), "other.z20 - " + kMainCaption);
    // Open does not store the folder; the profile still answers the fallback "none".
    EXPECT_EQ(m_profile.GetProfileString("Settings", "z20dir", "none"), "none");
    // The opened settings differ from the device copy, so the button blinks until the Write.
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), kRed);

    ui::testing::click(m_page, IDC_WRITE);
    m_page.OnTimer(1);
    EXPECT_FALSE(WriteFace().isValid());
    EXPECT_EQ(BoxMemory(254), ImageOf(g_settingsV2));
}

TEST_F(ConfigPageTest, OpenOfANonSettingsFileChangesNothing) {
    ShowOnline(3, SampleImageV2());
    const QString file = m_dir.filePath("notes.z20");
    QFile junk(file);
    // The file has the settings extension but holds plain text, so loading it must fail with "Read
    // file failed" and leave the settings, the file path and the caption as they were.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("just some text\n");
    junk.close();
    m_files.Answer(file);

    ui::testing::click(m_page, IDC_OPEN);

    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Read file failed"});
    EXPECT_EQ(ImageOf(g_settingsV2), SampleImageV2());
    EXPECT_TRUE(m_page.m_strFilePath.empty());
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);
}

TEST_F(ConfigPageTest, SaveAsWritesTheFileAndRemembersItsFolder) {
    ShowOnline(3, SampleImageV2());
    // A stored folder is offered as the save dialog's initial folder.
    m_profile.WriteProfileString("Settings", "z20dir", "/somewhere/");
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 2);
    m_page.OnTimer(1);
    const QColor faceBefore = WriteFace();
    m_files.Answer(m_dir.filePath("pedals")); // typed without an extension

    ui::testing::click(m_page, IDC_SAVEAS);

    const ui::FileDialogRequest& request = m_files.requests().at(0);
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.initialDir, "/somewhere/");
    EXPECT_FALSE(request.overwritePrompt);
    // A name typed without an extension is saved with .z20 added, and its folder is stored with a
    // trailing slash.
    const std::string saved = m_dir.filePath("pedals.z20").toStdString();
    EXPECT_EQ(m_page.m_strFilePath, saved);
    EXPECT_EQ(m_profile.GetProfileString("Settings", "z20dir", ""), m_dir.path() + "/");
    EXPECT_EQ(m_host.GetWindowText(), "pedals.z20 - " + kMainCaption);
    EEPROM_DATA_V2 loaded;
    ASSERT_TRUE(loaded.LoadFromFile(saved));
    EXPECT_EQ(loaded.GetZerbMode(), 2);
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2()); // saving is not writing
    EXPECT_EQ(WriteFace(), faceBefore);
}

// Files may grow to a few bytes only while it lives, for this user and root alike.
class SmallFileLimit {
public:
    explicit SmallFileLimit(rlim_t bytes) {
        // SIGXFSZ is ignored, so a write past the limit fails instead of ending the process. The
        // destructor restores the limit first and then the handler.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit small = m_old;
        // Only the soft limit is lowered; the hard limit stays as it was.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ConfigPageTest, FailedSaveReportsAndKeepsCaptionAndOldFile) {
    ShowOnline(3, SampleImageV2());
    const QString file = m_dir.filePath("kept.z20");
    // The file is saved while the mode is 3, then the mode changes to 0 and Save As targets the
    // same file under a 512-byte limit. The test expects the file to still load with mode 3 and no
    // other file in the folder.
    ASSERT_TRUE(g_settingsV2.SaveToFile(file.toStdString()));
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 0);
    m_files.Answer(file);

    {
        SmallFileLimit limit(512);
        ui::testing::click(m_page, IDC_SAVEAS);
    }

    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Fail save failed"});
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);
    EEPROM_DATA_V2 loaded;
    ASSERT_TRUE(loaded.LoadFromFile(file.toStdString()));
    EXPECT_EQ(loaded.GetZerbMode(), 3);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"kept.z20"});
}

TEST_F(ConfigPageTest, SaveToAMissingFolderReportsFailure) {
    ShowOnline(3, SampleImageV2());
    m_files.Answer(m_dir.filePath("missing/x.z20"));

    ui::testing::click(m_page, IDC_SAVEAS);

    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Fail save failed"});
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);
    // The path is taken from the dialog even though the save failed.
    EXPECT_EQ(m_page.m_strFilePath, m_dir.filePath("missing/x.z20").toStdString());
    // The folder is remembered before the save is known to succeed.
    EXPECT_EQ(m_profile.GetProfileString("Settings", "z20dir", ""), m_dir.filePath("missing/"));
}

TEST_F(ConfigPageTest, CancelledFileDialogsChangeNothing) {
    ShowOnline(3, SampleImageV2());
    // No answer is queued for either dialog. Both requests are recorded, and the path, the profile
    // and the caption stay as they were.
    ui::testing::click(m_page, IDC_OPEN);
    ui::testing::click(m_page, IDC_SAVEAS);

    EXPECT_EQ(m_files.requests().size(), 2u);
    EXPECT_TRUE(m_page.m_strFilePath.empty());
    EXPECT_EQ(m_profile.GetProfileString("Settings", "z20dir", "none"), "none");
    EXPECT_EQ(m_host.GetWindowText(), kMainCaption);
}

TEST_F(ConfigPageTest, FileDialogsOfferTheSettingsFilterUnderItsOwnLabel) {
    ShowOffline();
    ui::testing::click(m_page, IDC_OPEN);
    ui::testing::click(m_page, IDC_SAVEAS);
    ASSERT_EQ(m_files.requests().size(), 2u);
    for (const ui::FileDialogRequest& request : m_files.requests()) {
        // Both dialogs offer exactly one label and one pattern, split out of the request's filter
        // string.
        const ui::testing::FileDialogFilters offered = ui::testing::fileDialogFilters(request);
        const char* dialog = request.open ? "open" : "save";
        EXPECT_EQ(offered.labels.join('|').toStdString(), "ZERB-20 Settings (.z20)") << dialog;
        EXPECT_EQ(offered.patterns.join('|').toStdString(), "*.z20") << dialog;
    }
}

TEST_F(ConfigPageTest, OfflineDisablesBoxButtonsAndNeverBlinks) {
    ShowOffline();

    // Off-line, the buttons that talk to the box are disabled while file buttons stay enabled. No
    // blink timer exists, even after a change, so the face stays unset.
    for (int id : {IDC_READ, IDC_WRITE, IDC_RESET})
        EXPECT_FALSE(m_page.IsItemEnabled(id)) << id;
    for (int id : {IDC_OPEN, IDC_SAVEAS})
        EXPECT_TRUE(m_page.IsItemEnabled(id)) << id;
    EXPECT_FALSE(m_page.HasTimer(1));
    EXPECT_TRUE(m_page.IsItemVisible(IDC_BRIDGE_DISABLE));
    EXPECT_EQ(m_page.m_sheet.GetTabText(0), "CTRL1");
    EXPECT_EQ(m_page.m_sheet.GetTabText(1), "CTRL2");

    ui::testing::chooseComboEntry(m_page, IDC_MODE, 0);
    EXPECT_EQ(g_settingsV2.GetZerbMode(), 0);
    EXPECT_FALSE(m_page.HasTimer(1));
    EXPECT_FALSE(WriteFace().isValid());
}

TEST_F(ConfigPageTest, BoxButtonsWithClosedLinkSayNotOpened) {
    ShowOffline();
    for (int id : {IDC_READ, IDC_WRITE, IDC_RESET}) {
        // Off-line disables these buttons, so they are enabled by hand to reach their handlers.
        // Each handler reports the closed link with the same text.
        m_page.EnableItem(id, true);
        ui::testing::click(m_page, id);
    }
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>(3, "The MIDI Communicator is not opened"));
}

TEST_F(ConfigPageTest, VersionOneBoxShowsTwoTabsAndUsesTheShortImage) {
    // A version-1 box with firmware minor 4 is read and written in the eight short blocks, 242
    // bytes in all. Its page shows two tabs and hides the bridge-disable box.
    ShowOnline(1, SampleImageV1(), 4);

    EXPECT_EQ(BlockOffsets(CMD_READ_MEMORY), kShortImageBlocks);
    EXPECT_EQ(ImageOf(g_settingsV1), SampleImageV1());
    EXPECT_EQ(ImageOf(g_deviceSettingsV1), SampleImageV1());
    EXPECT_EQ(m_page.m_sheet.GetPageCount(), 2);
    EXPECT_FALSE(m_page.IsItemVisible(IDC_BRIDGE_DISABLE));
    EXPECT_EQ(Selection(m_page, IDC_MODE), 2);
    EXPECT_EQ(Selection(m_page, IDC_CHNL_LWR), 11);

    ui::testing::chooseComboEntry(m_page, IDC_CHNL_UPR, 1);
    m_page.OnTimer(1);
    EXPECT_EQ(WriteFace(), kRed);
    ui::testing::click(m_page, IDC_WRITE);
    EXPECT_EQ(BlockOffsets(CMD_WRITE_MEMORY), kShortImageBlocks);
    EXPECT_EQ(BoxMemory(242), ImageOf(g_settingsV1));
    m_page.OnTimer(1);
    EXPECT_FALSE(WriteFace().isValid());
}

TEST_F(ConfigPageTest, BridgeDisableGatesTheBridgeControls) {
    ShowOnline(3, SampleImageV2());
    const int bridgeControls[] = {IDC_CHNL_LWR, IDC_CHNL_UPR, IDC_BRIDGE_LABEL, IDC_UPPER_LABEL,
                                  IDC_LOWER_LABEL};
    // The five bridge controls follow the check box both ways: disabled while it is set, enabled
    // again once it is cleared.
    for (int id : bridgeControls)
        EXPECT_TRUE(m_page.IsItemEnabled(id)) << id;

    ui::testing::click(m_page, IDC_BRIDGE_DISABLE);
    EXPECT_EQ(g_settingsV2.GetBridgeDisable(), 1);
    for (int id : bridgeControls)
        EXPECT_FALSE(m_page.IsItemEnabled(id)) << id;

    ui::testing::click(m_page, IDC_BRIDGE_DISABLE);
    EXPECT_EQ(g_settingsV2.GetBridgeDisable(), 0);
    for (int id : bridgeControls)
        EXPECT_TRUE(m_page.IsItemEnabled(id)) << id;
}

TEST_F(ConfigPageTest, ReconnectKeepsOneFileNameInTheCaption) {
    ShowOnline(3, SampleImageV2());
    const QString first = m_dir.filePath("first.z20");
    ASSERT_TRUE(g_settingsV2.SaveToFile(first.toStdString()));
    m_files.Answer(first);
    ui::testing::click(m_page, IDC_OPEN);
    ASSERT_EQ(m_host.GetWindowText(), "first.z20 - " + kMainCaption);

    // RemovePage destroys the page's window; ShowPage creates it again. The stored title must be
    // the bare caption, so the file name is not prefixed twice, and the file path survives.
    RemovePage();
    EXPECT_FALSE(m_page.HasWindow());
    ShowPage();
    EXPECT_EQ(m_page.m_strTitle, kMainCaption.toStdString());
    EXPECT_EQ(m_page.m_strFilePath, first.toStdString());

    m_files.Answer(m_dir.filePath("second.z20"));
    ui::testing::click(m_page, IDC_SAVEAS);
    EXPECT_EQ(m_host.GetWindowText(), "second.z20 - " + kMainCaption);
    // After the reconnect, Save As starts from the first file.
    EXPECT_EQ(m_files.requests().back().initialFile, first);
}

TEST_F(ConfigPageTest, ReconnectingAcrossGenerationsAddsAndRemovesTranslations) {
    ShowOnline(1, SampleImageV1(), 4);
    ASSERT_EQ(m_page.m_sheet.GetPageCount(), 2);

    RemovePage();
    // Going from a version-1 box to a version-2 box adds the Translations page with tab image 3;
    // the CTRL tabs show image 2. Going back removes it again and hides the bridge-disable box.
    ShowOnline(3, SampleImageV2());
    ASSERT_EQ(m_page.m_sheet.GetPageCount(), 3);
    EXPECT_EQ(m_page.m_sheet.GetPage(2), &m_page.m_virtPage);
    EXPECT_EQ(m_page.m_sheet.GetTabText(2), "Translations");
    EXPECT_EQ(m_page.m_sheet.GetTabImage(2), 3);
    EXPECT_EQ(m_page.m_sheet.GetTabImage(0), 2);
    EXPECT_TRUE(m_page.IsItemVisible(IDC_BRIDGE_DISABLE));

    RemovePage();
    ShowOnline(1, SampleImageV1(), 4);
    EXPECT_EQ(m_page.m_sheet.GetPageCount(), 2);
    EXPECT_FALSE(m_page.IsItemVisible(IDC_BRIDGE_DISABLE));
}

TEST_F(ConfigPageTest, RecreatedWindowKeepsTheInnerPagesOnce) {
    ShowOffline();
    const int pages = m_page.m_sheet.GetPageCount();
    RemovePage();
    // Recreating the window keeps the same number of inner pages.
    ShowPage();
    EXPECT_EQ(m_page.m_sheet.GetPageCount(), pages);
    EXPECT_EQ(m_page.m_sheet.GetTabText(1), "CTRL2");
}

// The button to click, and the command whose request at offset 64 makes the port vanish.
struct VanishCase {
    const char* name;
    int button;
    uint8_t command;
};

void PrintTo(const VanishCase& c, std::ostream* out) {
    *out << c.name;
}

class VanishingBoxTest : public ConfigPageTest, public testing::WithParamInterface<VanishCase> {};

// A port that disappears mid-transfer raises a device-layer error: its text is shown and the
// page, the settings and the main window are as they were before the click. (A Reset that meets
// it is a failed Reset: FailedWriteTest.)
TEST_P(VanishingBoxTest, ReportsTheErrorAndChangesNothing) {
    const VanishCase c = GetParam();
    ShowOnline(3, SampleImageV2());
    const QString file = m_dir.filePath("kept.z20");
    ASSERT_TRUE(g_settingsV2.SaveToFile(file.toStdString()));
    m_files.Answer(file);
    // A file is opened and the mode changed first, so the image, the path and the caption that
    // must survive all differ from a fresh start.
    ui::testing::click(m_page, IDC_OPEN);
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 0);
    const auto before = ImageOf(g_settingsV2);
    const QString caption = m_host.GetWindowText();
    // Offset 64 is the third block, so the port vanishes partway through the transfer.
    m_box->Box().AddFault({.fault = sim::Fault::VanishPort, .command = c.command, .param = 64});
    m_boxes.Answer(ui::IDYES);

    ui::testing::click(m_page, c.button);

    const std::vector<QString> texts = m_boxes.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_FALSE(texts.back().isEmpty());
    // The last text is the device layer's own message, not the page's read-failure text.
    EXPECT_NE(texts.back(), "Failed reading configuration data");
    EXPECT_EQ(ImageOf(g_settingsV2), before);
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), SampleImageV2());
    EXPECT_EQ(Selection(m_page, IDC_MODE), 0);
    EXPECT_EQ(m_page.m_strFilePath, file.toStdString());
    EXPECT_EQ(m_host.GetWindowText(), caption);
    EXPECT_TRUE(m_host.IsWindowEnabled());
    EXPECT_TRUE(m_page.HasTimer(1));
    // No top-level window other than the host is left visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window != m_host.widget()) << window->windowTitle().toStdString();

    // Closing a link whose port vanished may raise again; that belongs to the disconnect.
    try {
        g_communicator.Close();
    } catch (const std::exception&) {
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, VanishingBoxTest,
                         testing::Values(VanishCase{"Read", IDC_READ, CMD_READ_MEMORY},
                                         VanishCase{"Write", IDC_WRITE, CMD_WRITE_MEMORY}),
                         [](const testing::TestParamInfo<VanishCase>& info) { return info.param.name; });

} // namespace

namespace {

class ConfigPageLayout : public ConfigPageFixture {};

TEST_F(ConfigPageLayout, NoTextClippedAndTheJackFramesFitTheConfigPage) {
    // The check uses a version-2 box so that the page has its full set of controls.
    ShowOnline(3, SampleImageV2());
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});
    for (int jack : {0, 1}) {
        CPropPageCtrl& ctrl = CtrlPage(jack);
        EXPECT_EQ(ui::testing::clippedTexts(ctrl.widget()), std::vector<QString>{}) << jack;
        // On each CTRL page, the bottom-right corners of frames 1004 and 1006, mapped into config
        // page coordinates, must lie inside the page's rectangle.
        for (int frame : {1004, 1006}) {
            QWidget* group = ctrl.GetDlgItem(frame);
            const QPoint bottomRight = group->mapTo(m_page.widget(), group->rect().bottomRight());
            EXPECT_TRUE(m_page.widget()->rect().contains(bottomRight)) << jack << " " << frame;
        }
    }
}

} // namespace
