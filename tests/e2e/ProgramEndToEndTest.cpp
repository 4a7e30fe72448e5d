// The program as a user meets it: the main dialog, the connect dialog, the config page and the
// firmware page, against zerb20-sim in its own process over JACK. Every message box is
// answered by script and recorded, so the tests see exactly what the user would read.

#include "tests/e2e/ConnectDialogUser.h"
#include "tests/e2e/FlashRows.h"
#include "tests/e2e/JackSimTest.h"
#include "tests/e2e/MainDialogInProcess.h"

#include "app/CZERB20Dlg.h"
#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "firmware/CPropPage2.h"
#include "link/CMIDICommunicator.h"
#include "link/InvalidShortReport.h"
#include "link/SysExProtocol.h"
#include "platform/midi/MidiErrors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "tests/gui/support/UiTesting.h"
#include "res/ConfigPageIds.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"
#include "res/TranslationsPageTemplate.h"
#include "settings/EEPROM_DATA_V2.h"
#include "settings/ImageCompare.h"
#include "settings/SettingsObjects.h"
#include "tests/firmware/HexText.h"
#include "tests/sim/ReplyTimingOverride.h"
#include "tests/support/QStringPrinter.h"

#include <QColor>
#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace config = res::config;
namespace maindlg = res::maindlg;

const QString kNotTalking = "Error: Could not talk to the ZERB-20. Please check the connection.";
const QString kVanished =
    QString::fromStdString(platform::midi::errorText(platform::midi::MidiResult::PortVanished));
const QString kFirmwareName = "ZERB-20_V3.00_a_MustangV2";

std::string Fault(const std::string& kind, int command, int param = -1, int times = 1, int skip = 0) {
    std::string text = kind + ",cmd=" + std::to_string(command) + ",times=" + std::to_string(times);
    if (skip > 0)
        text += ",skip=" + std::to_string(skip);
    if (param >= 0)
        text += ",param=" + std::to_string(param);
    return text;
}

std::vector<std::uint8_t> ImageOf(EEBASE& settings) {
    return {settings.GetImage(), settings.GetImage() + settings.GetImageSize()};
}

// What a box holds after this program wrote it: switch messages built, markers set.
std::vector<std::uint8_t> StoredImage() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetZerbMode(2);
    settings.SetMustangChnlLwr(4);
    settings.SetMustangChnlUpr(7);
    settings.SetFSValue(0, 0, 64);
    settings.BuildSwitchMessages();
    return ImageOf(settings);
}

class MemoryFile {
public:
    explicit MemoryFile(const std::vector<std::uint8_t>& bytes)
        : m_path(std::filesystem::temp_directory_path() / ("zerb-e2e-box-" + std::to_string(::getpid()))) {
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~MemoryFile() { std::filesystem::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

class ProgramEndToEnd : public e2e::JackSimTest {
protected:
    void SetUp() override {
        e2e::JackSimTest::SetUp();
        if (IsSkipped())
            return;
        theApp = CZERB20App();
        g_settingsV2.SetDefaults();
        g_settingsV1.SetDefaults();
        m_timing = std::make_unique<sim::FastReplyTiming>(e2e::Scaled(100ms));
        ASSERT_NO_FATAL_FAILURE(e2e::ShowMainDialog(m_dialog));
    }

    void TearDown() override {
        e2e::CloseMainDialog(m_dialog);
        m_timing.reset();
        CPropPage2::SetProgramFolderForTesting({});
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
        theApp = CZERB20App();
        e2e::JackSimTest::TearDown();
    }

    // Connect, the simulator's ports picked in the connect dialog, OK (or Cancel when the box
    // did not answer).
    void ConnectThroughDialog() { e2e::ConnectThroughDialog(*m_dialog, BoxInputName(), BoxOutputName()); }

    void ClickConfig(int id) { ui::testing::click(m_dialog->m_configPage, id); }
    void ClickFirmware(int id) { ui::testing::click(m_dialog->m_firmwarePage, id); }
    void ClickMain(int id) { ui::testing::click(*m_dialog, id); }
    QString Status() const { return m_dialog->GetItemText(maindlg::IDC_STATUS); }
    bool Connected() const { return m_dialog->GetItemText(maindlg::IDC_CONNECT) == "Disconnect"; }

    // Lets reports posted from the MIDI thread reach the (scripted) message boxes.
    std::vector<QString> TextsAfterEvents(std::size_t expected) {
        const auto until = std::chrono::steady_clock::now() + e2e::Scaled(2s);
        while (m_boxes.texts().size() < expected && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(5ms);
        }
        QCoreApplication::processEvents();
        return m_boxes.texts();
    }

    // A program folder with one firmware file of the full image, offered by the firmware page.
    void ProvideFirmwareFile() {
        m_folder = std::filesystem::temp_directory_path() / ("zerb-e2e-fw-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / (kFirmwareName.toStdString() + ".hex")) << HexText::FullImage();
        CPropPage2::SetProgramFolderForTesting(m_folder.string());
    }

    ui::testing::ScriptedMessageBoxes m_boxes;
    ui::testing::MemoryProfileStore m_profile;
    std::unique_ptr<sim::ScopedReplyTiming> m_timing;
    std::unique_ptr<CZERB20Dlg> m_dialog;
    std::filesystem::path m_folder;
};

TEST_F(ProgramEndToEnd, ConnectReadEditWriteAndReadBack) {
    const std::vector<std::uint8_t> stored = StoredImage();
    MemoryFile memory(stored);
    ASSERT_TRUE(StartBox({"--memory", memory.Path()}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    EXPECT_EQ(Status(), "ZERB-20 Firmware V3.0 detected.\r\nA Flashing 'ZERB-20 Write' indicates you have "
                        "changes not yet stored to the device");
    EXPECT_TRUE(m_dialog->m_configPage.HasWindow());
    EXPECT_EQ(m_dialog->m_configPage.m_sheet.GetPageCount(), 3);
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{}) << "the first Read went through";
    EEBASE& current = GetCurrentSettings();
    ASSERT_EQ(&current, &g_settingsV2);
    EXPECT_EQ(ImageOf(current), stored) << "the box's settings as read";
    EXPECT_EQ(IsEqualImageV2(current.GetImage(), g_deviceSettingsV2.GetImage()), 1) << "nothing edited yet";

    ui::testing::chooseComboEntry(m_dialog->m_configPage, config::IDC_MODE, 3);
    ui::testing::chooseComboEntry(m_dialog->m_configPage, config::IDC_CHNL_UPR, 15);
    ClickConfig(config::IDC_MERGE);
    EXPECT_EQ(current.GetZerbMode(), 3);
    EXPECT_EQ(current.GetMustangChnlUpr(), 15);
    EXPECT_EQ(IsEqualImageV2(current.GetImage(), g_deviceSettingsV2.GetImage()), 0) << "unsaved edits";
    ClickConfig(config::IDC_WRITE);
    EXPECT_EQ(IsEqualImageV2(current.GetImage(), g_deviceSettingsV2.GetImage()), 1) << "stored in the box";
    const std::vector<std::uint8_t> written = ImageOf(current);

    ClickConfig(config::IDC_READ);
    EXPECT_EQ(ImageOf(current), written);
    // Disconnect and connect again: the page reads the box afresh.
    ClickMain(maindlg::IDC_CONNECT);
    ASSERT_FALSE(Connected());
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    std::memset(current.GetImage(), 0x55, 254);
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    EXPECT_EQ(ImageOf(current), written);
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
}

TEST_F(ProgramEndToEnd, ResetStoresFactoryDefaultsInTheBox) {
    ASSERT_TRUE(StartBox({"--zero-memory"}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    m_boxes.Answer(ui::IDYES);
    ClickConfig(config::IDC_RESET);
    ASSERT_EQ(m_boxes.texts(),
              std::vector<QString>{"Are you sure you want to reset the ZERB-20 to factory defaults?"});
    EEPROM_DATA_V2 defaults;
    defaults.SetDefaults();
    ClickConfig(config::IDC_READ);
    EXPECT_EQ(ImageOf(GetCurrentSettings()), ImageOf(defaults));
}

TEST_F(ProgramEndToEnd, VersionOneBoxGetsTheShortImageAndTwoTabs) {
    ASSERT_TRUE(StartBox({"--firmware", "1.5"}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(Status().startsWith("ZERB-20 Firmware V1.5 detected."));
    EEBASE& current = GetCurrentSettings();
    ASSERT_EQ(&current, &g_settingsV1);
    EXPECT_EQ(current.GetImageSize(), 242);
    EXPECT_EQ(m_dialog->m_configPage.m_sheet.GetPageCount(), 2);
    EXPECT_FALSE(m_dialog->m_configPage.IsItemVisible(config::IDC_BRIDGE_DISABLE));

    ui::testing::chooseComboEntry(m_dialog->m_configPage, config::IDC_MODE, 2);
    ClickConfig(config::IDC_WRITE);
    const std::vector<std::uint8_t> written = ImageOf(current);
    ClickConfig(config::IDC_READ);
    EXPECT_EQ(ImageOf(current), written);
    EXPECT_EQ(current.GetZerbMode(), 2);
    EXPECT_EQ(IsEqualImageV1(current.GetImage(), g_deviceSettingsV1.GetImage()), 1);
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
}

TEST_F(ProgramEndToEnd, SilentBoxIsReportedAndTheLinkClosed) {
    m_timing = std::make_unique<sim::CountedReplyTiming>();
    ASSERT_TRUE(StartBox({"--fault", "no-reply,times=-1"}));
    ConnectThroughDialog();
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{kNotTalking});
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_FALSE(Connected());
    EXPECT_TRUE(m_dialog->IsItemVisible(maindlg::IDC_OFFLINE)) << "Off-Line is offered again";
    EXPECT_EQ(theApp.m_fwMajor, 2) << "the application's versions stay as they were";
}

// Faults during the config page's Read: what the user is told, and what the page keeps.
TEST_F(ProgramEndToEnd, FaultsDuringRead) {
    struct Case {
        std::string fault;
        std::vector<QString> texts;
    };
    // A reply that must fail the Read is wrong on every try, since a late first reply is retried.
    const Case cases[] = {
        {Fault("bad-checksum", CMD_READ_MEMORY, 64), {}},
        {Fault("bad-checksum", CMD_READ_MEMORY, 64, 3), {"Failed reading configuration data"}},
        {Fault("wrong-echo", CMD_READ_MEMORY, 64, -1), {"Failed reading configuration data"}},
        {Fault("short-reply", CMD_READ_MEMORY, 64, -1) + ",length=40", {"Failed reading configuration data"}},
        {Fault("invalid-short", CMD_READ_MEMORY, 64), {QString::fromLatin1(kInvalidShortMessageText)}},
    };
    const std::vector<std::uint8_t> memory = StoredImage();
    MemoryFile file(memory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The fault skips the read that starts the connection and meets the user's Read.
        ASSERT_TRUE(StartBox({"--memory", file.Path(), "--fault", c.fault + ",skip=1"}));
        ConnectThroughDialog();
        ASSERT_TRUE(Connected());
        EEBASE& current = GetCurrentSettings();
        ASSERT_EQ(std::memcmp(current.GetImage(), memory.data(), 254), 0);
        m_boxes.clear();
        ClickConfig(config::IDC_READ);
        EXPECT_EQ(TextsAfterEvents(c.texts.size()), c.texts);
        if (c.texts.empty() || c.fault.starts_with("invalid-short")) {
            EXPECT_EQ(std::memcmp(current.GetImage(), memory.data(), 254), 0);
        } else {
            EXPECT_EQ(std::memcmp(current.GetImage(), memory.data(), 64), 0) << "the blocks that arrived";
            EXPECT_NE(std::memcmp(current.GetImage(), memory.data(), 254), 0) << "the rest was zeroed";
            EXPECT_EQ(ImageOf(g_deviceSettingsV2), memory) << "no snapshot of a failed read";
            EXPECT_EQ(IsEqualImageV2(current.GetImage(), g_deviceSettingsV2.GetImage()), 0)
                << "so the Write button blinks";
        }
        EXPECT_EQ(g_communicator.m_bOpen, 1) << "a bad reply leaves the link open";
        ClickMain(maindlg::IDC_CONNECT);
        StopBox();
    }
}

// A Write or a Reset that fails at the fourth of eight blocks, in each way the box or the port can
// fail. The user is told, with how many blocks the box confirmed; no snapshot is taken, so the Write
// button goes on blinking; the link stays open. A later Read shows what the box really holds: the
// blocks it took of the new image, the old settings in the rest.
struct WriteFailureCase {
    const char* name;
    int button;
    const char* fault; // on the fourth block's write
    int blocksStored;  // of the new image, as the simulator keeps them; 0: the box is gone
    const char* deviceText;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

const QString kWriteFailed =
    "Failed writing configuration data\r\nThe ZERB-20 confirmed 3 of 8 blocks; it may "
    "hold a mix of old and new settings.";

// A silent box stores nothing of the block it does not answer; a wrong echo comes from a box that
// stored it. A reply that is wrong stays wrong on every try: on a loaded machine the first one may
// come too late, and a good reply to the retry would hide what the test is about.
const WriteFailureCase kWriteFailureCases[] = {
    {"WriteToASilentBox", config::IDC_WRITE, "no-reply,times=3", 3, nullptr},
    {"WriteWithAWrongEcho", config::IDC_WRITE, "wrong-echo,times=-1", 4, nullptr},
    {"WriteWhenThePortsGo", config::IDC_WRITE, "vanish", 0,
     "The MIDI port is no longer available. The device may have been unplugged."},
    {"ResetToASilentBox", config::IDC_RESET, "no-reply,times=3", 3, nullptr},
    {"ResetWithAWrongEcho", config::IDC_RESET, "wrong-echo,times=-1", 4, nullptr},
    {"ResetWhenThePortsGo", config::IDC_RESET, "vanish", 0,
     "The MIDI port is no longer available. The device may have been unplugged."},
};

class FailedWriteEndToEnd : public ProgramEndToEnd, public ::testing::WithParamInterface<WriteFailureCase> {
protected:
    // The Write button's face at the next two ticks of the page's timer on which it is not the
    // theme's own.
    std::vector<QColor> WriteFacesOfTwoTicks() {
        ui::Button write;
        write.Attach(m_dialog->m_configPage.GetDlgItem(config::IDC_WRITE));
        std::vector<QColor> faces;
        const auto until = std::chrono::steady_clock::now() + e2e::Scaled(3s);
        while (faces.size() < 2 && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            const QColor face = write.GetFaceColor();
            if (face.isValid() && (faces.empty() || face != faces.back()))
                faces.push_back(face);
            std::this_thread::sleep_for(5ms);
        }
        return faces;
    }
};

// The box's settings before the failed write: a channel translation on the upper USB port's OUT
// (the image's seventh block) besides the stored values.
std::vector<std::uint8_t> OldImage() {
    EEPROM_DATA_V2 settings;
    std::vector<std::uint8_t> stored = StoredImage();
    std::copy(stored.begin(), stored.end(), settings.GetImage());
    settings.SetChXlat(5, 1, 1, 2, 3);
    return ImageOf(settings);
}

TEST_P(FailedWriteEndToEnd, SaysSoAndTheWriteButtonBlinks) {
    const WriteFailureCase& c = GetParam();
    const std::vector<std::uint8_t> old = OldImage();
    MemoryFile memory(old);
    ASSERT_TRUE(StartBox({"--memory", memory.Path(), "--fault",
                          std::string(c.fault) + ",cmd=" + std::to_string(CMD_WRITE_MEMORY) + ",param=96"}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    CPropPage1& page = m_dialog->m_configPage;
    ASSERT_EQ(ImageOf(g_settingsV2), old);
    // Edits early and late in the image: the mode, and the translation's Keep.
    ui::testing::chooseComboEntry(page, config::IDC_MODE, 0);
    page.m_sheet.SetActivePage(&page.m_virtPage);
    ui::testing::mouseClick(page.m_virtPage, res::virt::IDC_UPR_OUT_KEEP);
    m_boxes.Answer(ui::IDYES); // the Reset's question

    ui::testing::mouseClick(page, c.button);

    std::vector<QString> expected;
    if (c.button == config::IDC_RESET)
        expected.push_back("Are you sure you want to reset the ZERB-20 to factory defaults?");
    expected.push_back(c.deviceText ? kWriteFailed + "\r\n" + c.deviceText : kWriteFailed);
    EXPECT_EQ(m_boxes.texts(), expected);
    EXPECT_EQ(ImageOf(g_deviceSettingsV2), old) << "no snapshot";
    const std::vector<QColor> faces = WriteFacesOfTwoTicks();
    ASSERT_EQ(faces.size(), 2u) << "the Write button blinks";
    for (const QColor& face : faces)
        EXPECT_NE(face, ui::buttonFaceColor());
    EXPECT_TRUE(Connected());
    EXPECT_EQ(g_communicator.m_bOpen, 1);

    if (c.blocksStored == 0) {
        EXPECT_TRUE(m_sim.WaitForExit(2s)) << "the simulator took its ports away";
        ClickMain(maindlg::IDC_CONNECT);
        EXPECT_FALSE(Connected());
        EXPECT_EQ(g_communicator.m_bOpen, 0);
        return;
    }
    const std::vector<std::uint8_t> sent = ImageOf(g_settingsV2);
    const auto split = static_cast<std::ptrdiff_t>(32 * c.blocksStored);
    ASSERT_NE(std::vector<std::uint8_t>(sent.begin() + split, sent.end()),
              std::vector<std::uint8_t>(old.begin() + split, old.end()))
        << "the new image differs from the old one past the blocks the box took";
    std::vector<std::uint8_t> mixed(sent.begin(), sent.begin() + split);
    mixed.insert(mixed.end(), old.begin() + split, old.end());
    m_boxes.clear();
    ClickConfig(config::IDC_READ);
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
    EXPECT_EQ(ImageOf(g_settingsV2), mixed) << "what the box holds";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWriteEndToEnd, ::testing::ValuesIn(kWriteFailureCases),
                         [](const ::testing::TestParamInfo<WriteFailureCase>& info) {
                             return info.param.name;
                         });

TEST_F(ProgramEndToEnd, FirmwareUpdateWithVerificationAndRestart) {
    ProvideFirmwareFile();
    ASSERT_TRUE(StartBox({"--mode", "bootloader"}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    EXPECT_FALSE(m_dialog->IsItemVisible(maindlg::IDC_STATUS));
    CPropPage2& page = m_dialog->m_firmwarePage;
    ClickFirmware(res::IDC_FW_VERIFY);
    ASSERT_EQ(page.m_strStatus, "OK - BL V1.2, FW V3.0");
    ASSERT_EQ(page.m_strFirmwarePath, (m_folder / (kFirmwareName.toStdString() + ".hex")).string());

    m_boxes.Answer(ui::IDYES); // restart now
    const auto start = std::chrono::steady_clock::now();
    ClickFirmware(res::IDC_FW_UPGRADE);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(m_boxes.texts(),
              std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    EXPECT_EQ(g_communicator.m_bOpen, 0) << "every update ends with the link closed";
    EXPECT_FALSE(Connected());
    EXPECT_EQ(page.m_strStatus, "");
    std::cout << "[ full update of 300 rows over JACK: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms ]\n";

    // The bootloader starts the new firmware only once VerifyOK has confirmed it.
    ASSERT_TRUE(OpenLink());
    std::uint8_t v[4] = {9, 9, 9, 9};
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0) << "the box restarted into its firmware";
}

// Two firmware files in the program's folder; the user clicks the second entry of the list with
// the mouse and upgrades: the box holds that file's rows, not those of the entry selected before.
TEST_F(ProgramEndToEnd, FirmwareUpdateWritesTheClickedListEntry) {
    constexpr std::uint32_t kRows = 4;
    const auto first = [](std::uint32_t i) -> std::uint8_t { return i % 4 == 3 ? 0 : 0xA5; };
    const auto second = [](std::uint32_t i) -> std::uint8_t {
        return i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i * 7 + 3);
    };
    m_folder = std::filesystem::temp_directory_path() / ("zerb-e2e-fw-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    // Listed in descending order: the "_i_" file first, the "_a_" file second.
    std::ofstream(m_folder / "ZERB-20_V3.00_i_KatMKII_MS3.hex")
        << HexText::Span(0x2800, 0x2800 + kRows * 256, first) << HexText::End() << "\n";
    std::ofstream(m_folder / (kFirmwareName.toStdString() + ".hex"))
        << HexText::Span(0x2800, 0x2800 + kRows * 256, second) << HexText::End() << "\n";
    CPropPage2::SetProgramFolderForTesting(m_folder.string());

    ASSERT_TRUE(StartBox({"--mode", "bootloader"}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    CPropPage2& page = m_dialog->m_firmwarePage;
    ClickFirmware(res::IDC_FW_VERIFY);
    ASSERT_EQ(page.m_strStatus, "OK - BL V1.2, FW V3.0");
    ASSERT_EQ(page.m_firmwareList.GetCount(), 2);
    ui::testing::chooseListEntry(page, res::IDC_FW_LIST, 1); // a mouse click on the row
    const std::string clicked = (m_folder / (kFirmwareName.toStdString() + ".hex")).string();
    EXPECT_EQ(page.GetItemText(res::IDC_FW_PATH).toStdString(), clicked);

    ClickFirmware(res::IDC_FW_UPGRADE); // "Restart ZERB-20 now?" answered No
    EXPECT_EQ(m_boxes.texts(),
              std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    ASSERT_EQ(g_communicator.m_bOpen, 0);

    // The box, still in its bootloader, shows what its flash holds.
    ASSERT_TRUE(OpenLink());
    ASSERT_NO_FATAL_FAILURE(e2e::ExpectFlashRowsHold(kRows, second));
}

// The simulator's process ends in the middle of the flash writes. The update stops, reports the
// device layer's text as its failure, asks "Verify anyhow?" and closes the link.
TEST_F(ProgramEndToEnd, PortsRemovedDuringFirmwareUpdate) {
    ProvideFirmwareFile();
    ASSERT_TRUE(StartBox({"--mode", "bootloader", "--fault", Fault("vanish", CMD_WRITE_FLASH, -1, 1, 20)}));
    ConnectThroughDialog();
    ASSERT_TRUE(Connected());
    ClickFirmware(res::IDC_FW_VERIFY);
    ASSERT_EQ(m_dialog->m_firmwarePage.m_strStatus, "OK - BL V1.2, FW V3.0");
    ClickFirmware(res::IDC_FW_UPGRADE);
    EXPECT_EQ(m_boxes.texts(),
              (std::vector<QString>{"ZERB-20 Update FAILED:\r\n" + kVanished + "\r\n", "Verify anyhow?"}));
    EXPECT_TRUE(m_sim.WaitForExit(2s));
    EXPECT_EQ(g_communicator.m_bOpen, 0);
    EXPECT_FALSE(Connected());
}

} // namespace
