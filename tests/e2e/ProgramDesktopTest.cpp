// The shipped program on a real X server with a window manager, while it waits for the box: the
// desktop's pings are answered, the page is painted again when a window over it goes away, and the
// window manager's close request does not end a firmware update half-way. Desktops offer to kill a
// window that leaves their pings unanswered for about 5 s; a killed update leaves the box erased.
// The real zerb20 runs in a process of its own (driven by the test-only driver plugin), against
// zerb20-sim on JACK, on a desktop of the test's own (X11Desktop) that times the answers.

#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/ProgramCopy.h"
#include "tests/e2e/JackSimTest.h"
#include "tests/e2e/Watchdog.h"
#include "tests/e2e/X11Desktop.h"

#include "link/SysExProtocol.h"
#include "res/ConfigPageIds.h"
#include "res/FirmwarePage.h"
#include "tests/firmware/HexText.h"
#include "tests/settings/FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the desktop must see: every ping answered, and the page repainted, within a second.
constexpr auto kAnswerLimit = 1000ms;
// Setting up on a loaded machine may take long; these bound only how long the test waits.
constexpr auto kStepLimit = e2e::Scaled(20s);
constexpr auto kUpdateLimit = e2e::Scaled(120s);
constexpr auto kDesktopLimit = e2e::Scaled(30s);
// How long the probe goes on looking for a repainted page, so that a failure shows how late it was.
constexpr auto kRepaintWatch = 5000ms;
constexpr std::uint32_t kFirmwareRows = 32;
constexpr const char* kMainTitle = "ZERB-20 Assistant";

// CLOCK_MONOTONIC in nanoseconds, the clock of the driver's times.
std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

std::string Ending(int status) {
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

std::uint8_t FirmwareByte(std::uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<std::uint8_t>(i * 7 + 3);
}

// What the probe measured over a run of pings.
struct Pings {
    long long sent = -1;
    long long answered = -1;
    long long longestMs = -1;
};

std::ostream& operator<<(std::ostream& out, const Pings& pings) {
    return out << pings.sent << " pings sent, " << pings.answered << " answered, the longest wait "
               << pings.longestMs << " ms";
}

// The top-level window of the program, and where its inside lies on the screen.
struct MainWindow {
    std::string id;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class ProgramDesktopTest : public e2e::JackSimTest {
protected:
    void StartDesktop(const std::string& windowManager) {
        // A firmware update and the desktop's setup take longer than a plain end-to-end test.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        e2e::Watchdog::Arm(e2e::Scaled(std::chrono::seconds(240)),
                           (std::string(test->test_suite_name()) + "." + test->name()).c_str());
        if (const std::string missing = e2e::X11Desktop::Missing(windowManager); !missing.empty())
            GTEST_SKIP() << "No X server desktop for this test: " << missing;
        if (!e2e::kRealTimingHolds)
            GTEST_SKIP() << "Under this sanitizer the program's answers take longer than a desktop allows.";
        ASSERT_EQ(m_desktop.Start(windowManager, m_home.path(), kDesktopLimit), "");
        m_launch.environment = {{"QT_QPA_PLATFORM", "xcb"},
                                {"DISPLAY", m_desktop.Display()},
                                {"XDG_CONFIG_HOME", m_config.path()},
                                {"HOME", m_config.path()}};
    }

    // Starts the program on the desktop and finds its main window there.
    void StartProgram() {
        ASSERT_EQ(m_program.Start(m_launch), "");
        ASSERT_TRUE(m_program.WaitForLine("ready", kStepLimit)) << m_program.ReportText() << m_program.ErrorOutput();
        m_desktop.Send("await-window " + std::to_string(m_program.Pid()) + " " +
                       std::to_string(std::chrono::milliseconds(kStepLimit).count()) + " " + kMainTitle);
        const std::vector<std::string> found = Words(m_desktop.WaitFor("window ", kStepLimit + 5s));
        ASSERT_EQ(found.size(), 6u) << "the main window is not on the desktop\n" << m_desktop.ReportText();
        m_window = {found[1], std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4]), std::stoi(found[5])};
    }

    void Connect() {
        m_program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
        ASSERT_TRUE(m_program.WaitForLine("connected", kStepLimit)) << m_program.ReportText() << m_program.ErrorOutput();
    }

    void Click(int id) {
        m_program.Send("click " + std::to_string(id));
        ASSERT_TRUE(m_program.WaitForLine("clicked " + std::to_string(id), kStepLimit)) << m_program.ReportText();
    }

    void StartPinging() {
        m_desktop.Send("ping-start " + m_window.id);
        ASSERT_NE(m_desktop.WaitFor("pinging ", kStepLimit), "") << m_desktop.ReportText();
    }

    // Stops pinging and gives every ping sent time enough to be answered.
    Pings StopPinging() {
        m_desktop.Send("ping-stop " + std::to_string(std::chrono::milliseconds(kStepLimit).count()));
        const std::vector<std::string> words = Words(m_desktop.WaitFor("pings ", kStepLimit + 5s));
        Pings pings;
        if (words.size() == 6) {
            pings.sent = std::stoll(words[1]);
            pings.answered = std::stoll(words[3]);
            pings.longestMs = std::stoll(words[5]);
        }
        return pings;
    }

    void ExpectAllAnsweredInTime(const Pings& pings) {
        EXPECT_GE(pings.sent, 4) << "the pings span the wait for the box: " << pings;
        EXPECT_EQ(pings.answered, pings.sent) << pings;
        EXPECT_LT(pings.longestMs, kAnswerLimit.count())
            << pings << "\nthe desktop offers to kill a window that does not answer; probe:\n"
            << m_desktop.ReportText();
    }

    // Puts a window over the middle of the page and takes it away again: the time until the page
    // showed no trace of it, or nothing when it never came.
    std::optional<long long> CoverAndUncoverThePage() {
        const int x = m_window.x + m_window.width / 4;
        const int y = m_window.y + m_window.height / 4;
        m_desktop.Send("cover " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(m_window.width / 2) + " " + std::to_string(m_window.height / 2) + " " +
                       std::to_string(std::chrono::milliseconds(kStepLimit).count()));
        const std::vector<std::string> cover = Words(m_desktop.WaitFor("cover ", kStepLimit + 5s));
        if (cover.size() != 3 || cover[1] != cover[2]) {
            ADD_FAILURE() << "the window over the page never showed whole\n" << m_desktop.ReportText();
            return std::nullopt;
        }
        m_desktop.Send("uncover " + std::to_string(kRepaintWatch.count()));
        const std::vector<std::string> uncover = Words(m_desktop.WaitFor("uncover ", kRepaintWatch + kStepLimit));
        if (uncover.size() != 3) {
            ADD_FAILURE() << "no answer from the probe\n" << m_desktop.ReportText();
            return std::nullopt;
        }
        if (uncover[2] != "0") {
            ADD_FAILURE() << uncover[2] << " pixels of the page still showed the window that covered it "
                          << uncover[1] << " ms after it went";
            return std::nullopt;
        }
        return std::stoll(uncover[1]);
    }

    // The window manager's close request: its time, once sent.
    std::int64_t RequestClose() {
        m_desktop.Send("close " + m_window.id);
        EXPECT_NE(m_desktop.WaitFor("close-requested ", kStepLimit), "") << m_desktop.ReportText();
        return Now();
    }

    void ExpectEndsWithExitCodeZero() {
        const std::optional<int> status = m_program.WaitForExit(e2e::Scaled(30s));
        ASSERT_TRUE(status.has_value()) << "the program did not end; it reported:\n" << m_program.ReportText();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << Ending(*status) << "\nstandard error:\n"
            << m_program.ErrorOutput();
    }

    TempFolder m_home;
    TempFolder m_config;
    e2e::ProgramCopy m_copy;
    e2e::X11Desktop m_desktop;
    e2e::ProgramLaunch m_launch;
    e2e::DrivenProgram m_program;
    MainWindow m_window;
};

// ---------------------------------------------------------------------------------------------
// A firmware update from a box whose every reply comes 150 ms late, under each window manager.

struct UpdateCase {
    const char* name;
    const char* windowManager;
    // Whether the screen shows only what the program paints. Metacity keeps a picture of every
    // window and puts it back itself when a window over it goes (even when the program is
    // stopped), so there the page never shows whether the program repainted it.
    bool screenShowsOnlyTheProgramsPainting;
};

void PrintTo(const UpdateCase& c, std::ostream* out) {
    *out << c.name;
}

const UpdateCase kUpdateCases[] = {
    {"Openbox", "openbox", true},
    {"Metacity", "metacity", false},
};

class DesktopDuringUpdate : public ProgramDesktopTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(DesktopDuringUpdate, AnswersRepaintsAndLetsTheCloseRequestPass) {
    ASSERT_NO_FATAL_FAILURE(StartDesktop(GetParam().windowManager));
    if (IsSkipped())
        return;
    // The program's folder offers its firmware files: a copy of the program with the file beside it.
    ASSERT_EQ(m_copy.Make(ZERB20_PATH, ZERB_DRIVER_PLUGIN_PATH, ::geteuid(), ::getegid()), "");
    WriteFile(m_copy.Folder() + "/program/ZERB-20_V3.00_desktop.hex",
              HexText::Span(0x2800, 0x2800 + kFirmwareRows * 256, FirmwareByte) + HexText::End() + "\n");
    m_launch.executable = m_copy.Program();
    ASSERT_TRUE(StartBox({"--mode", "bootloader", "--report-flash", "--fault", "late-reply,times=-1,delay=150"}));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_NO_FATAL_FAILURE(Click(res::IDC_FW_VERIFY));
    ASSERT_NO_FATAL_FAILURE(Click(res::IDC_FW_SOURCE_LIST));
    m_program.Send("watch " + std::to_string(res::IDC_FW_UPGRADE));
    ASSERT_TRUE(m_program.WaitForLine("watching " + std::to_string(res::IDC_FW_UPGRADE), kStepLimit));

    ASSERT_NO_FATAL_FAILURE(StartPinging());
    m_program.Send("mouseclick " + std::to_string(res::IDC_FW_UPGRADE));
    ASSERT_TRUE(m_program.WaitForLineStarting("disabled " + std::to_string(res::IDC_FW_UPGRADE) + " ", kStepLimit))
        << "the update did not begin; the program reported:\n"
        << m_program.ReportText();
    const std::optional<long long> repaintMs =
        GetParam().screenShowsOnlyTheProgramsPainting ? CoverAndUncoverThePage() : std::nullopt;
    const std::int64_t closeRequested = RequestClose();

    const std::optional<std::string> outcome = m_program.WaitForLineStarting("message ZERB-20 Update", kUpdateLimit);
    const Pings pings = StopPinging();
    ASSERT_TRUE(outcome.has_value()) << "the update did not end; the program reported:\n" << m_program.ReportText();
    EXPECT_EQ(outcome->rfind("message ZERB-20 Update is completed and OK!", 0), 0u) << *outcome;
    const std::optional<std::string> ended =
        m_program.WaitForLineStarting("enabled " + std::to_string(res::IDC_FW_UPGRADE) + " ", kStepLimit);
    ASSERT_TRUE(ended.has_value()) << m_program.ReportText();
    EXPECT_LT(closeRequested, std::stoll(Words(*ended).back())) << "the close request came after the update";

    ExpectAllAnsweredInTime(pings);
    if (repaintMs) {
        EXPECT_LT(*repaintMs, kAnswerLimit.count())
            << "ms until the page showed no trace of the window that covered it\n"
            << m_desktop.ReportText();
    }

    // Every earlier window event has been handled once a ping after them is answered: the close
    // request was dropped, the window is still there and the program runs.
    const std::optional<int> endedEarly = m_program.WaitForExit(0ms);
    EXPECT_FALSE(endedEarly.has_value()) << "the program ended after the update: " << Ending(endedEarly.value_or(0));
    if (!endedEarly) {
        ASSERT_NO_FATAL_FAILURE(StartPinging());
        const Pings afterwards = StopPinging();
        EXPECT_EQ(afterwards.answered, 1) << afterwards;
        m_desktop.Send("viewable " + m_window.id);
        EXPECT_EQ(m_desktop.WaitFor("viewable ", kStepLimit), "viewable " + m_window.id + " yes");
        EXPECT_FALSE(m_program.WaitForExit(0ms).has_value()) << "the program ended after the update";
    }

    const std::vector<std::string> box = m_sim.Finish();
    StopBox();
    EXPECT_EQ(box, (std::vector<std::string>{"flash erased-pages 4 written-rows " + std::to_string(kFirmwareRows) +
                                             " read-rows " + std::to_string(kFirmwareRows) + " verified 1"}))
        << "every row written and read back, then confirmed";

    // The user closes the window, as a user does after the update.
    if (m_program.Pid() > 0) {
        RequestClose();
        ASSERT_NO_FATAL_FAILURE(ExpectEndsWithExitCodeZero());
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DesktopDuringUpdate, ::testing::ValuesIn(kUpdateCases),
                         [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The other waits for the box on the user-interface thread: each costs three attempts of about a
// second when the box does not answer.

enum class Operation { Connect, Read };

struct WaitCase {
    const char* name;
    std::vector<std::string> box; // the simulator's options
    Operation operation;
    const char* outcome; // the message box that ends the wait
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

const WaitCase kWaitCases[] = {
    {"ConnectToASilentBox",
     {"--fault", "no-reply,times=-1"},
     Operation::Connect,
     "message Error: Could not talk to the ZERB-20. Please check the connection."},
    // The connect reads the settings first; the user's Read gets two blocks, then no answer.
    {"ReadWhoseBoxStopsAnswering",
     {"--fault", "no-reply,cmd=" + std::to_string(CMD_READ_MEMORY) + ",param=64,skip=1,times=-1"},
     Operation::Read,
     "message Failed reading configuration data"},
};

class DesktopDuringLinkWait : public ProgramDesktopTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(DesktopDuringLinkWait, AnswersEveryPingWithinASecond) {
    const WaitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartDesktop("openbox"));
    if (IsSkipped())
        return;
    ASSERT_TRUE(StartBox(c.box));
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    if (c.operation == Operation::Read) {
        ASSERT_NO_FATAL_FAILURE(Connect());
    }

    ASSERT_NO_FATAL_FAILURE(StartPinging());
    if (c.operation == Operation::Connect)
        m_program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
    else
        m_program.Send("mouseclick " + std::to_string(res::config::IDC_READ));
    const bool told = m_program.WaitForLine(c.outcome, kStepLimit);
    const Pings pings = StopPinging();
    ASSERT_TRUE(told) << "the program reported:\n" << m_program.ReportText() << m_program.ErrorOutput();
    ExpectAllAnsweredInTime(pings);

    // Ended as a logout ends it, so that its JACK clients leave the server in order: a killed
    // client stalls the server's cycle until the server has found it dead.
    ::kill(m_program.Pid(), SIGTERM);
    ASSERT_NO_FATAL_FAILURE(ExpectEndsWithExitCodeZero());
}

INSTANTIATE_TEST_SUITE_P(Operations, DesktopDuringLinkWait, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

} // namespace
