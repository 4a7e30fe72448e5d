// The shipped program ended by a signal, as a logout (SIGTERM), Ctrl+C in its terminal (SIGINT) or
// that terminal closed (SIGHUP) ends it: whatever it was doing with the box or a file finishes first,
// then it closes as its close box would, with the link closed and exit code 0. The real zerb20
// runs in a process of its own, driven by the test-only driver plugin, against zerb20-sim on JACK,
// and gets real signals from this test at the moment the driver reports an operation under way.

#include "tests/e2e/AlarmingWords.h"
#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/FlashRows.h"
#include "tests/e2e/JackSimTest.h"
#include "tests/e2e/Slowdown.h"
#include "tests/e2e/TracedThread.h"

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"
#include "platform/midi/RtMidiCatalog.h"
#include "res/ConfigPageIds.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"
#include "settings/EEPROM_DATA_V2.h"
#include "tests/firmware/HexText.h"
#include "tests/settings/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kStepLimit = e2e::Scaled(20s);

// CLOCK_MONOTONIC in nanoseconds, the clock of the driver's times.
std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The time a driver report carries after its first `words` words ("disabled 1111 TIME").
std::optional<std::int64_t> TimeIn(const std::string& report, int words) {
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = report.find(' ', at);
        if (at == std::string::npos)
            return std::nullopt;
        ++at;
    }
    try {
        return std::stoll(report.substr(at));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReportStarting(const std::vector<std::string>& reports, const std::string& start) {
    for (const std::string& report : reports)
        if (report.rfind(start, 0) == 0)
            return report;
    return std::nullopt;
}

std::vector<std::string> ReportsStarting(const std::vector<std::string>& reports, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& report : reports)
        if (report.rfind(start, 0) == 0)
            found.push_back(report);
    return found;
}

std::string Ending(int status) {
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

// The JACK ports that the program with this process id has open, as another JACK client lists
// them (the program's own lists leave its ports out).
std::vector<std::string> ProgramPorts(pid_t pid) {
    const std::string mark = "ZERB-20 Assistant " + std::to_string(pid) + ".";
    std::vector<std::string> ports;
    RtMidiIn in(RtMidi::UNIX_JACK, "zerb-e2e-port-check");
    RtMidiOut out(RtMidi::UNIX_JACK, "zerb-e2e-port-check");
    for (RtMidi* midi : {static_cast<RtMidi*>(&in), static_cast<RtMidi*>(&out)}) {
        midi->setErrorCallback(platform::midi::RtMidiCatalog::ignoreErrors);
        const unsigned int count = midi->getPortCount();
        for (unsigned int i = 0; i < count; ++i) {
            const std::string name = midi->getPortName(i);
            if (name.rfind(mark, 0) == 0)
                ports.push_back(name);
        }
    }
    return ports;
}

// Settings that differ from the box's (all zeros) in every block, as a settings file holds them.
EEPROM_DATA_V2 FileSettings() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetZerbMode(3);
    settings.SetMustangChnlLwr(5);
    settings.SetMustangChnlUpr(9);
    settings.SetMergeFlag(1);
    settings.BuildSwitchMessages();
    return settings;
}

std::string Hex(const std::uint8_t* bytes, std::size_t length) {
    std::string text;
    char digits[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// The box's 256 bytes once the program has opened `path` over its zeros and written it: the
// image, then the zeros that pad its last block.
std::string MemoryAfterWriting(const std::string& path) {
    EEPROM_DATA_V2 settings;
    std::fill_n(settings.GetImage(), settings.GetImageSize(), std::uint8_t{0});
    settings.LoadFromFile(path);
    settings.BuildSwitchMessages();
    std::vector<std::uint8_t> memory(settings.GetImage(), settings.GetImage() + settings.GetImageSize());
    memory.resize(256, 0);
    return Hex(memory.data(), memory.size());
}

std::optional<std::string> ReportedMemory(const std::string& simOutput) {
    const std::size_t at = simOutput.find("memory ");
    if (at == std::string::npos)
        return std::nullopt;
    const std::size_t end = simOutput.find('\n', at);
    return simOutput.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
}

class ProgramSignalTest : public e2e::JackSimTest {
protected:
    void SetUp() override {
        e2e::JackSimTest::SetUp();
        // The program's profile and Qt's own settings stay in a folder of the test.
        m_launch.environment = {{"XDG_CONFIG_HOME", m_config.path()}, {"HOME", m_config.path()}};
    }

    // Starts the program and connects it to the simulator as a user does.
    void StartConnected() {
        ASSERT_EQ(m_program.Start(m_launch), "");
        ASSERT_TRUE(m_program.WaitForLine("ready", kStepLimit))
            << m_program.ReportText() << m_program.ErrorOutput();
        m_program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
        ASSERT_TRUE(m_program.WaitForLine("connected", kStepLimit))
            << m_program.ReportText() << m_program.ErrorOutput();
        ASSERT_NE(ProgramPorts(m_program.Pid()), std::vector<std::string>{})
            << "the link's ports show in JACK";
    }

    // A click on a control of the main window, done once its handler has returned.
    void Click(int id, const char* how = "click") {
        m_program.Send(std::string(how) + " " + std::to_string(id));
        ASSERT_TRUE(m_program.WaitForLine(std::string(how) + "ed " + std::to_string(id), kStepLimit))
            << m_program.ReportText() << m_program.ErrorOutput();
    }

    // The next file dialog gets `path` typed in, opened by a mouse click on `button`.
    void UseFileDialog(int button, const std::string& path) {
        m_program.Send("filename\t" + path);
        m_program.Send("mouseclick " + std::to_string(button));
        ASSERT_TRUE(m_program.WaitForLine("typed " + path, kStepLimit)) << m_program.ReportText();
        ASSERT_TRUE(m_program.WaitForLine("mouseclicked " + std::to_string(button), kStepLimit))
            << m_program.ReportText();
    }

    void Watch(int id) {
        m_program.Send("watch " + std::to_string(id));
        ASSERT_TRUE(m_program.WaitForLine("watching " + std::to_string(id), kStepLimit))
            << m_program.ReportText();
    }

    // Clicks `id` and sends the signals the moment the driver reports the control disabled, that is
    // once the operation behind it has begun. The time they were sent, or nothing.
    std::optional<std::int64_t> SignalWhenDisabled(int id, const std::vector<int>& sentSignals) {
        m_program.Send("click " + std::to_string(id));
        const auto disabled =
            m_program.WaitForLineStarting("disabled " + std::to_string(id) + " ", kStepLimit);
        if (!disabled)
            return std::nullopt;
        for (const int signal : sentSignals)
            ::kill(m_program.Pid(), signal);
        return Now();
    }

    // Waits for the end of the program: exit code 0, nothing alarming on standard error, its JACK
    // ports gone the moment it has ended.
    void ExpectOrderlyEnd() {
        const pid_t pid = m_program.Pid();
        const std::optional<int> status = m_program.WaitForExit(e2e::Scaled(30s));
        ASSERT_TRUE(status.has_value()) << "the program did not end; it reported:\n"
                                        << m_program.ReportText();
        const std::string errors = m_program.ErrorOutput();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << Ending(*status) << "\nstandard error:\n"
            << errors << "\nreports:\n"
            << m_program.ReportText();
        EXPECT_EQ(e2e::AlarmingWords(errors), std::vector<std::string>{}) << "standard error:\n" << errors;
        EXPECT_EQ(ProgramPorts(pid), std::vector<std::string>{});
    }

    TempFolder m_files;
    TempFolder m_config;
    e2e::ProgramLaunch m_launch;
    e2e::DrivenProgram m_program;
};

// ---------------------------------------------------------------------------------------------
// A signal while the program is idle, and while it writes the box's settings memory.

struct LinkCase {
    const char* name;
    std::vector<int> sentSignals; // at once, one after the other
    bool duringWrite;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

const LinkCase kLinkCases[] = {
    {"SigtermWhileIdle", {SIGTERM}, false},
    {"SigtermDuringWrite", {SIGTERM}, true},
    {"SigintDuringWrite", {SIGINT}, true},
    {"SighupDuringWrite", {SIGHUP}, true},
    // A logout sends SIGTERM and SIGHUP right after it; both pending, SIGHUP comes first.
    {"SighupThenSigtermOfALogoutDuringWrite", {SIGHUP, SIGTERM}, true},
};

class ProgramSignal : public ProgramSignalTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ProgramSignal, EndsAsTheCloseBoxDoesOnceTheWriteIsDone) {
    const LinkCase& c = GetParam();
    // Blocks 2 to 7 each wait half a second for their reply, well within one attempt: the Write
    // lasts seconds, long enough for the signal to come in the middle of it on a loaded machine.
    ASSERT_TRUE(
        StartBox({"--zero-memory", "--report-memory", "--fault",
                  "late-reply,cmd=" + std::to_string(CMD_WRITE_MEMORY) + ",skip=1,times=6,delay=500"}));
    ASSERT_NO_FATAL_FAILURE(StartConnected());

    std::optional<std::int64_t> sent;
    const std::string file = m_files / "settings.z20";
    if (c.duringWrite) {
        WriteFile(file, FileSettings().ToXml());
        ASSERT_NO_FATAL_FAILURE(UseFileDialog(res::config::IDC_OPEN, file));
        // The progress window disables the main window and so the Write button while it writes.
        ASSERT_NO_FATAL_FAILURE(Watch(res::config::IDC_WRITE));
        sent = SignalWhenDisabled(res::config::IDC_WRITE, c.sentSignals);
        ASSERT_TRUE(sent.has_value()) << "the Write did not begin; the program reported:\n"
                                      << m_program.ReportText();
    } else {
        for (const int signal : c.sentSignals)
            ::kill(m_program.Pid(), signal);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOrderlyEnd());
    EXPECT_EQ(ReportsStarting(m_program.Reports(), "message "), std::vector<std::string>{});

    StopBox();
    if (c.duringWrite) {
        const auto written =
            ReportStarting(m_program.Reports(), "enabled " + std::to_string(res::config::IDC_WRITE));
        ASSERT_TRUE(written.has_value()) << "the Write never ended; reports:\n" << m_program.ReportText();
        EXPECT_LT(*sent, TimeIn(*written, 2).value_or(0)) << "the signal came after the Write";
        EXPECT_EQ(ReportedMemory(m_sim.Output()), MemoryAfterWriting(file))
            << "the box holds all eight blocks of the new settings";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramSignal, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A signal during a firmware update: every row is written and VerifyOK confirms them; the
// restart question is closed as its close box does, with No.

constexpr std::uint32_t kFirmwareRows = 8;

std::uint8_t FirmwareByte(std::uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i * 5 + 11);
}

TEST_F(ProgramSignalTest, SigtermDuringAFirmwareUpdateLetsItComplete) {
    const std::string hex = m_files / "ZERB-20_V3.00_signal.hex";
    WriteFile(hex, HexText::Span(0x2800, 0x2800 + kFirmwareRows * 256, FirmwareByte) + HexText::End() + "\n");
    // Rows 2 to 6 each wait half a second for the box's confirmation.
    ASSERT_TRUE(
        StartBox({"--mode", "bootloader", "--fault",
                  "late-reply,cmd=" + std::to_string(CMD_WRITE_FLASH) + ",skip=1,times=5,delay=500"}));
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    ASSERT_NO_FATAL_FAILURE(Click(res::IDC_FW_VERIFY));
    ASSERT_NO_FATAL_FAILURE(Click(res::IDC_FW_SOURCE_OTHER));
    ASSERT_NO_FATAL_FAILURE(UseFileDialog(res::IDC_FW_BROWSE, hex));
    // From here on only the program may close a message box.
    m_program.Send("hold-messages");
    ASSERT_TRUE(m_program.WaitForLine("holding messages", kStepLimit)) << m_program.ReportText();
    ASSERT_NO_FATAL_FAILURE(Watch(res::IDC_FW_UPGRADE));

    const std::optional<std::int64_t> sent = SignalWhenDisabled(res::IDC_FW_UPGRADE, {SIGTERM});
    ASSERT_TRUE(sent.has_value()) << "the update did not begin; the program reported:\n"
                                  << m_program.ReportText();
    ASSERT_NO_FATAL_FAILURE(ExpectOrderlyEnd());

    const std::vector<std::string> shown = ReportsStarting(m_program.Reports(), "message-shown ");
    ASSERT_EQ(shown.size(), 1u) << m_program.ReportText();
    EXPECT_NE(shown[0].find(" ZERB-20 Update is completed and OK!\\nRestart ZERB-20 now?"), std::string::npos)
        << shown[0];
    EXPECT_LT(*sent, TimeIn(shown[0], 1).value_or(0)) << "the signal came after the rows were written";

    // The box, still in its bootloader (no restart was asked for), holds every row; it starts the
    // new firmware on a restart, which it does only once VerifyOK has confirmed it.
    ASSERT_TRUE(OpenLink());
    std::uint8_t v[4] = {0, 0, 0, 0};
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_EQ(v[0], 1) << "still in the bootloader";
    ASSERT_NO_FATAL_FAILURE(e2e::ExpectFlashRowsHold(kFirmwareRows, FirmwareByte));
    static const unsigned char kRestart[] = {0xF0, 0x6F, 0x10, 0x02, 0x11, 0x00, 0x00, 0xF7};
    g_communicator.m_outDevice.SendMsg(kRestart, sizeof kRestart);
    ASSERT_EQ(g_communicator.GetVersion(v[0], v[1], v[2], v[3]), 1);
    EXPECT_EQ(v[0], 0) << "VerifyOK confirmed the rows: the box restarted into its firmware";
    EXPECT_EQ(v[1], 0);
}

// ---------------------------------------------------------------------------------------------
// Signals inside a save. The save takes microseconds, so the program's GUI thread is held (traced)
// at the system call that has just made the temporary file, the signals are sent while it is
// held there, and it is then let go: they land in the middle of the save, every time.

struct SaveCase {
    const char* name;
    std::vector<int> sentSignals;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

const SaveCase kSaveCases[] = {
    {"OneSignalLetsTheSaveComplete", {SIGTERM}},
    {"ASecondSignalEndsAtOnceWithoutTheTemporaryFile", {SIGTERM, SIGINT}},
};

std::string FactoryText() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.BuildSwitchMessages();
    return settings.ToXml();
}

bool HoldsATemporaryFile(const TempFolder& folder) {
    const std::vector<std::string> names = folder.Names();
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
    });
}

class SaveSignal : public ::testing::TestWithParam<SaveCase> {
protected:
    TempFolder m_files;
    TempFolder m_config;
    e2e::DrivenProgram m_program;
};

TEST_P(SaveSignal, LeavesTheFileCompleteOrUntouchedAndNoTemporaryFile) {
    const SaveCase& c = GetParam();
    const std::string file = m_files / "kept.z20";
    const std::string old = FileSettings().ToXml();
    WriteFile(file, old);
    e2e::ProgramLaunch launch;
    launch.environment = {{"XDG_CONFIG_HOME", m_config.path()}, {"HOME", m_config.path()}};
    ASSERT_EQ(m_program.Start(launch), "");
    ASSERT_TRUE(m_program.WaitForLine("ready", kStepLimit))
        << m_program.ReportText() << m_program.ErrorOutput();
    m_program.Send("mouseclick " + std::to_string(res::maindlg::IDC_OFFLINE));
    ASSERT_TRUE(
        m_program.WaitForLine("mouseclicked " + std::to_string(res::maindlg::IDC_OFFLINE), kStepLimit))
        << m_program.ReportText();

    {
        e2e::TracedThread gui(m_program.Pid()); // the main thread, which runs every window and the save
        if (gui.Forbidden())
            GTEST_SKIP() << "this machine lets no process trace its child (" << gui.Error()
                         << "), so the save cannot be held at the moment its temporary file exists";
        ASSERT_EQ(gui.Error(), "");
        m_program.Send("filename\t" + file);
        m_program.Send("mouseclick " + std::to_string(res::config::IDC_SAVEAS));
        ASSERT_TRUE(gui.StopWhen([this] { return HoldsATemporaryFile(m_files); }, e2e::Scaled(60s)))
            << "the save made no temporary file; the program reported:\n"
            << m_program.ReportText();
        for (const int signal : c.sentSignals)
            ::kill(m_program.Pid(), signal);
        // Another thread takes the signals while the save is held; a second one must end the
        // program there and then, before the save can go on.
        if (c.sentSignals.size() > 1) {
            EXPECT_TRUE(gui.EndsWhileHeld(e2e::Scaled(30s)))
                << "the program went on after the second signal; it reported:\n"
                << m_program.ReportText();
        }
    }

    const std::optional<int> status = m_program.WaitForExit(e2e::Scaled(30s));
    ASSERT_TRUE(status.has_value()) << "the program did not end; it reported:\n" << m_program.ReportText();
    EXPECT_EQ(m_files.Names(), std::vector<std::string>{"kept.z20"});
    if (c.sentSignals.size() == 1) {
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << Ending(*status) << "\nstandard error:\n"
            << m_program.ErrorOutput();
        EXPECT_TRUE(ReadFile(file) == FactoryText()) << "the save was not completed:\n" << ReadFile(file);
        EXPECT_EQ(e2e::AlarmingWords(m_program.ErrorOutput()), std::vector<std::string>{});
    } else {
        EXPECT_TRUE(WIFSIGNALED(*status) && (WTERMSIG(*status) == SIGTERM || WTERMSIG(*status) == SIGINT))
            << "ended at once by the second signal's default action, not by " << Ending(*status);
        EXPECT_EQ(ReadFile(file), old) << "the held save must not have gone on";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveSignal, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A launcher that started the program with its standard error on a pipe and then went away: the
// warning Qt writes at start (a runtime folder that others may read) must not end the program.

TEST(ProgramBrokenPipe, AWarningToAStandardErrorWhoseReaderHasGoneLeavesItRunning) {
    TempFolder runtime; // 0755, where Qt wants 0700
    TempFolder config;
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "standard error a pipe whose reader has gone" : "standard error a file");
        e2e::ProgramLaunch launch;
        launch.environment = {
            {"XDG_RUNTIME_DIR", runtime.path()}, {"XDG_CONFIG_HOME", config.path()}, {"HOME", config.path()}};
        launch.errorToGonePipe = gone;
        e2e::DrivenProgram program;
        ASSERT_EQ(program.Start(launch), "");
        const bool ready = program.WaitForLine("ready", kStepLimit);
        if (!ready) {
            const std::optional<int> status = program.WaitForExit(1s);
            FAIL() << "the program did not come up: " << (status ? Ending(*status) : "still running");
        }
        program.Send("escape");
        const std::optional<int> status = program.WaitForExit(kStepLimit);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Ending(*status);
        if (!gone) {
            EXPECT_NE(program.ErrorOutput().find("QStandardPaths: wrong permissions on runtime directory"),
                      std::string::npos)
                << "the warning that is written at start:\n"
                << program.ErrorOutput();
        }
    }
}

} // namespace
