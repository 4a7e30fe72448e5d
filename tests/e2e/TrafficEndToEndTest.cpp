// The program's link and firmware update when the box's replies share the input port with other
// traffic: the box merges what its 5-pin MIDI IN gets into its replies (a drum machine's clock,
// another device's SysEx), a USB MIDI driver hands a reply over in pieces, and on JACK other
// clients' outputs are connected to the same input. zerb20-sim shapes its replies; zerb20-traffic,
// another JACK client, sends the rest. Whatever comes, the settings move byte for byte, the
// update completes, and no request is sent twice: the box's simulator counts what it received.

#include "tests/e2e/ConnectDialogUser.h"
#include "tests/e2e/JackSimTest.h"
#include "tests/e2e/MainDialogInProcess.h"
#include "tests/e2e/ResidentMemory.h"
#include "tests/e2e/SimReport.h"
#include "tests/e2e/TrafficProcess.h"

#include "app/CZERB20Dlg.h"
#include "appstate/CZERB20App.h"
#include "firmware/CPropPage2.h"
#include "link/CMIDICommunicator.h"
#include "tests/gui/support/UiTesting.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"
#include "settings/EEPROM_DATA_V2.h"
#include "settings/SettingsObjects.h"
#include "tests/firmware/HexText.h"
#include "tests/sim/ReplyTimingOverride.h"
#include "tests/support/ProcessMemory.h"
#include "tests/support/QStringPrinter.h"

#include <QCoreApplication>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <ostream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A stream of zerb20-traffic: KIND at so many events a second, all the while.
struct Stream {
    const char* kind;
    double perSecond;
};

struct TrafficCase {
    const char* name;
    const char* replyShape; // of the simulator's replies; nullptr: each reply one event
    std::vector<Stream> streams;
    int idlePorts = 0; // more JACK ports on the server, unconnected
    bool underWayAtOpen = false; // the streams run before the link opens: it joins them midway
};

void PrintTo(const TrafficCase& c, std::ostream* out) {
    *out << c.name;
}

const TrafficCase kTrafficCases[] = {
    // Nothing but the box, which answers as soon as it has the request: a link that starts
    // listening only after it has sent loses the replies that beat it.
    {"BoxThatAnswersAtOnce", nullptr, {}},
    // The box merges what its MIDI IN gets into its replies.
    {"ClockByteInsideEveryReply", "clock-inside", {}},
    {"ActiveSensingByteInsideEveryReply", "sensing-inside", {}},
    {"EveryReplyInTwoEventsAroundActiveSensing", "split-sensing", {}},
    {"AnotherDevicesSysExBeforeEveryReply", "foreign-before", {}},
    {"SysExStartWithoutEndBeforeEveryReply", "cut-before", {}},
    // A USB MIDI driver hands a reply over in pieces.
    {"EveryReplyInTwoEvents", "split", {}},
    // Other JACK clients' outputs on the same input.
    {"IdentityRepliesFiftyASecond", nullptr, {{"identity", 50}}},
    {"MegabyteSysExInThousandByteEvents", nullptr, {{"huge", 1000}}},
    // The link opens in the middle of that SysEx: its rest comes without its start.
    {"MegabyteSysExAlreadyUnderWayWhenTheLinkOpens", nullptr, {{"huge", 1000}}, 0, true},
    {"ControlChangesClockAndActiveSensing", nullptr, {{"cc", 1000}, {"clock", 48}, {"sensing", 4}}},
    {"TwoHundredMoreJackPorts", nullptr, {{"clock", 48}}, 200},
};

std::string CaseName(const ::testing::TestParamInfo<TrafficCase>& info) {
    return info.param.name;
}

// A box's settings memory of 256 bytes, none of them the factory settings.
std::array<std::uint8_t, 256> Scribbled() {
    std::array<std::uint8_t, 256> bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return bytes;
}

class TempFile {
public:
    TempFile(const std::string& what, const std::string& content)
        : m_path(std::filesystem::temp_directory_path() /
                 ("zerb-e2e-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++s_serial))) {
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~TempFile() { std::filesystem::remove(m_path); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string Path() const { return m_path.string(); }

private:
    static inline int s_serial = 0;
    std::filesystem::path m_path;
};

// How much the test process's resident memory may grow while the commands run under the traffic.
// The largest message of the traffic is one SysEx of 1 MB; a link that keeps a bounded part of it,
// even a few copies of the whole, stays far below this, while one that keeps every piece again and
// again, or piles up work for each, goes far over.
constexpr std::size_t kMemoryGrowthKiB = e2e::ScaledKiB(32 * 1024);

class TrafficEndToEnd : public e2e::JackSimTest, public ::testing::WithParamInterface<TrafficCase> {
protected:
    std::vector<std::string> SimOptions(std::vector<std::string> options) const {
        options.insert(options.end(), {"--report-requests", "--report-memory"});
        if (GetParam().replyShape != nullptr)
            options.insert(options.end(), {"--reply-shape", GetParam().replyShape});
        return options;
    }

    // The traffic tool beside the simulator's output: it joins whatever input the simulator's
    // output gets connected to, so it starts once the simulator runs.
    void StartTrafficTool() {
        const TrafficCase& c = GetParam();
        if (c.streams.empty() && c.idlePorts == 0)
            return;
        ASSERT_EQ(m_traffic.Start(m_simName + "-traffic", m_simName + "-out:out", c.idlePorts), "");
    }

    // The streams of a case whose link joins them midway, before that link opens.
    void StartStreamsBeforeTheLink() {
        if (GetParam().underWayAtOpen)
            StartStreams();
    }

    // Once the traffic reaches the link of process `pid` (its JACK clients carry its id), the
    // streams start, unless they run already: the link hears each of them from its beginning.
    void StartStreamsOnceJoined(pid_t pid) {
        if (GetParam().streams.empty())
            return;
        // Built in steps: GCC 12 at -O3 takes `" " + std::string&&` for an overlapping copy.
        std::string ours = " ";
        ours += std::to_string(pid);
        ours += '.';
        for (std::string joined; joined.find(ours) == std::string::npos;) {
            joined = m_traffic.WaitFor("joined ", e2e::Scaled(10s));
            ASSERT_NE(joined, "") << "the traffic never joined the link's input\n" << m_traffic.ReportText();
        }
        if (!GetParam().underWayAtOpen)
            StartStreams();
    }

    void StartStreams() {
        for (const Stream& stream : GetParam().streams) {
            m_traffic.Send("start " + std::string(stream.kind) + " " + std::to_string(stream.perSecond));
            ASSERT_NE(m_traffic.WaitFor("started " + std::string(stream.kind), e2e::Scaled(10s)), "")
                << m_traffic.ReportText();
        }
    }

    // The events of each stream sent so far.
    std::vector<long long> TrafficSent() {
        std::vector<long long> sent;
        for (const Stream& stream : GetParam().streams)
            sent.push_back(m_traffic.Count(stream.kind, e2e::Scaled(5s)));
        return sent;
    }

    // The traffic went on while the commands ran (a stream of a few events a second may have had
    // none to send meanwhile).
    void ExpectTrafficFlowedSince(const std::vector<long long>& before) {
        if (before.empty())
            return;
        const std::vector<long long> after = TrafficSent();
        EXPECT_GT(std::accumulate(after.begin(), after.end(), 0LL),
                  std::accumulate(before.begin(), before.end(), 0LL))
            << "the traffic stopped while the commands ran";
    }

    e2e::TrafficProcess m_traffic;
};

// Read and Write of a whole version-2 image through the program's link (g_communicator, as the
// config page uses it), then a Read again: every byte as the box holds it, and the box holds every
// byte written.
TEST_P(TrafficEndToEnd, ReadAndWriteMoveEveryByteAndNoRequestIsSentTwice) {
    const std::array<std::uint8_t, 256> scribbled = Scribbled();
    const TempFile memory("memory", std::string(scribbled.begin(), scribbled.end()));
    ui::testing::ScriptedMessageBoxes boxes;
    sim::FastReplyTiming timing(e2e::Scaled(100ms));
    ASSERT_TRUE(StartBox(SimOptions({"--memory", memory.Path()})));
    ASSERT_NO_FATAL_FAILURE(StartTrafficTool());
    ASSERT_NO_FATAL_FAILURE(StartStreamsBeforeTheLink());
    ASSERT_TRUE(OpenLink());
    ASSERT_NO_FATAL_FAILURE(StartStreamsOnceJoined(::getpid()));
    const std::vector<long long> sentBefore = TrafficSent();
    ASSERT_TRUE(testsupport::ResetPeakResident(::getpid()));
    const std::size_t residentBefore = testsupport::ResidentKiB(::getpid()).value_or(0);

    std::array<std::uint8_t, 4> versions{};
    EXPECT_EQ(g_communicator.GetVersion(versions[0], versions[1], versions[2], versions[3]), 1);
    EXPECT_EQ(versions, (std::array<std::uint8_t, 4>{0, 0, 3, 0}));
    EEPROM_DATA_V2 read;
    ASSERT_EQ(g_communicator.ReadMemory(read.GetImage(), 254), 1);
    EXPECT_EQ(std::memcmp(read.GetImage(), scribbled.data(), 254), 0) << "the box's memory as read";

    EEPROM_DATA_V2 written;
    written.SetDefaults();
    written.SetZerbMode(3);
    written.SetMustangChnlUpr(15);
    written.BuildSwitchMessages();
    ASSERT_NE(std::memcmp(written.GetImage(), scribbled.data(), 254), 0);
    ASSERT_EQ(g_communicator.WriteMemory(written.GetImage(), 254), 1);
    EEPROM_DATA_V2 readBack;
    ASSERT_EQ(g_communicator.ReadMemory(readBack.GetImage(), 254), 1);
    EXPECT_EQ(std::memcmp(readBack.GetImage(), written.GetImage(), 254), 0);

    const std::size_t peak = testsupport::PeakResidentKiB(::getpid()).value_or(0);
    if (e2e::kResidentMemoryTellsWhatIsHeld) {
        EXPECT_LE(peak, residentBefore + kMemoryGrowthKiB)
            << "resident memory grew from " << residentBefore << " KiB to a peak of " << peak << " KiB";
    }
    ExpectTrafficFlowedSince(sentBefore);
    g_communicator.Close();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts(), std::vector<QString>{}) << "nothing of the traffic reaches the user";

    const e2e::SimReport report = e2e::ParseSimReport(m_sim.Finish());
    ASSERT_TRUE(report.requests && report.memory) << "the simulator's report is missing";
    EXPECT_EQ(*report.requests, 1u + 8u + 8u + 8u) << "a version query, three whole images";
    EXPECT_EQ(report.again, std::vector<std::string>{}) << "requests sent again";
    EXPECT_EQ(std::memcmp(report.memory->data(), written.GetImage(), 254), 0) << "the box's memory";
    EXPECT_EQ((*report.memory)[254], 0) << "the last block's two bytes past the image";
    EXPECT_EQ((*report.memory)[255], 0);
}

// The firmware update as the user runs it: connect to the box in its bootloader, Verify, Upgrade.
class TrafficFirmwareUpdate : public TrafficEndToEnd {
protected:
    void SetUp() override {
        TrafficEndToEnd::SetUp();
        if (IsSkipped())
            return;
        theApp = CZERB20App();
        ASSERT_NO_FATAL_FAILURE(e2e::ShowMainDialog(m_dialog));
    }

    void TearDown() override {
        e2e::CloseMainDialog(m_dialog);
        CPropPage2::SetProgramFolderForTesting({});
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
        theApp = CZERB20App();
        TrafficEndToEnd::TearDown();
    }

    // Connect..., the simulator's ports picked in the lists, OK: the box is connected.
    void ConnectThroughDialog() {
        ASSERT_NO_FATAL_FAILURE(e2e::ConnectThroughDialog(*m_dialog, BoxInputName(), BoxOutputName()));
        ASSERT_EQ(m_dialog->GetItemText(res::maindlg::IDC_CONNECT), "Disconnect");
    }

    // The program's folder with one firmware file of `rows` rows above the bootloader.
    void ProvideFirmwareFile(std::uint32_t rows) {
        m_folder =
            std::filesystem::temp_directory_path() / ("zerb-e2e-traffic-fw-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "ZERB-20_V3.00_a_MustangV2.hex")
            << HexText::Span(0x2800, 0x2800 + rows * 256, HexText::FullImageByte) << HexText::End() << "\n";
        CPropPage2::SetProgramFolderForTesting(m_folder.string());
    }

    ui::testing::ScriptedMessageBoxes m_boxes;
    ui::testing::MemoryProfileStore m_profile;
    sim::FastReplyTiming m_timing{e2e::Scaled(100ms)};
    std::unique_ptr<CZERB20Dlg> m_dialog;
    std::filesystem::path m_folder;
};

// Four erase pages: long enough for traffic at its rate to meet many rows, short enough to run
// every case of the table.
constexpr std::uint32_t kRows = 32;

TEST_P(TrafficFirmwareUpdate, CompletesAndNoRequestIsSentTwice) {
    ProvideFirmwareFile(kRows);
    ASSERT_TRUE(StartBox(SimOptions({"--mode", "bootloader"})));
    ASSERT_NO_FATAL_FAILURE(StartTrafficTool());
    ASSERT_NO_FATAL_FAILURE(StartStreamsBeforeTheLink());
    ASSERT_NO_FATAL_FAILURE(ConnectThroughDialog());
    ASSERT_NO_FATAL_FAILURE(StartStreamsOnceJoined(::getpid()));
    CPropPage2& page = m_dialog->m_firmwarePage;
    ui::testing::click(page, res::IDC_FW_VERIFY);
    ASSERT_EQ(page.m_strStatus, "OK - BL V1.2, FW V3.0");
    const std::vector<long long> sentBefore = TrafficSent();

    m_boxes.Answer(ui::IDNO); // restart now? No: the box stays in its bootloader
    ui::testing::click(page, res::IDC_FW_UPGRADE);
    ExpectTrafficFlowedSince(sentBefore);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_boxes.texts(),
              std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    EXPECT_EQ(g_communicator.m_bOpen, 0) << "every update ends with the link closed";

    const e2e::SimReport report = e2e::ParseSimReport(m_sim.Finish());
    ASSERT_TRUE(report.requests) << "the simulator's report is missing";
    EXPECT_EQ(*report.requests, 2u + 1u + 2u * kRows + 1u)
        << "two version queries (connect, Verify), the erase, each row written and read, VerifyOK";
    // The Verify's version query follows the connect's, the same bytes.
    EXPECT_EQ(report.again, std::vector<std::string>{"1 f06f100211017ff7"}) << "requests sent again";
}

INSTANTIATE_TEST_SUITE_P(Traffic, TrafficEndToEnd, ::testing::ValuesIn(kTrafficCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Traffic, TrafficFirmwareUpdate, ::testing::ValuesIn(kTrafficCases), CaseName);

} // namespace
