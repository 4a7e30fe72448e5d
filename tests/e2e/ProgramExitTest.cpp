// The shipped program, closed by the user while it is linked to zerb20-sim: it must end as any
// program does, with exit code 0 and nothing on standard error about an abort or an exception.
// What happens at exit (the link closed, the static objects destroyed in turn) and the exit code
// are only seen in a process of its own, so the real executable runs here, driven by the test-only
// driver plugin that Qt loads into it.

#include "tests/e2e/AlarmingWords.h"
#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/JackSimTest.h"

#include "link/SysExProtocol.h"
#include "platform/midi/MidiErrors.h"
#include "res/ConfigPageIds.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What happens between connecting and closing the main window.
enum class Meanwhile {
    Nothing,
    BoxEnds,             // the simulator ends: its ports leave the server, the link stays open
    WriteFindsPortsGone, // a Write whose fourth block takes the simulator's ports away
};

struct ExitCase {
    const char* name;
    Meanwhile meanwhile;
    const char* closing; // the driver's command: the close box or Esc
};

const ExitCase kExitCases[] = {
    {"CloseBoxWhileConnected", Meanwhile::Nothing, "close"},
    {"EscapeWhileConnected", Meanwhile::Nothing, "escape"},
    {"CloseBoxAfterTheBoxEnded", Meanwhile::BoxEnds, "close"},
    {"EscapeAfterAWriteFoundThePortsGone", Meanwhile::WriteFindsPortsGone, "escape"},
};

void PrintTo(const ExitCase& exitCase, std::ostream* out) {
    *out << exitCase.name;
}

std::vector<std::string> MessageBoxes(const std::vector<std::string>& reports) {
    std::vector<std::string> boxes;
    for (const std::string& report : reports)
        if (report.rfind("message ", 0) == 0)
            boxes.push_back(report.substr(8));
    return boxes;
}

class ProgramExit : public e2e::JackSimTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ProgramExit, EndsWithExitCodeZeroAndNoAbort) {
    const ExitCase& exitCase = GetParam();
    std::vector<std::string> options;
    if (exitCase.meanwhile == Meanwhile::WriteFindsPortsGone)
        options = {"--fault", "vanish,cmd=" + std::to_string(CMD_WRITE_MEMORY) + ",param=96"};
    ASSERT_TRUE(StartBox(options));

    e2e::DrivenProgram program;
    ASSERT_EQ(program.Start(), "");
    ASSERT_TRUE(program.WaitForLine("ready", e2e::Scaled(20s)))
        << program.ReportText() << program.ErrorOutput();
    program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
    ASSERT_TRUE(program.WaitForLine("connected", e2e::Scaled(20s)))
        << program.ReportText() << program.ErrorOutput();

    std::vector<std::string> expectedBoxes;
    if (exitCase.meanwhile == Meanwhile::BoxEnds) {
        StopBox();
    } else if (exitCase.meanwhile == Meanwhile::WriteFindsPortsGone) {
        program.Send("click " + std::to_string(res::config::IDC_WRITE));
        ASSERT_TRUE(
            program.WaitForLine("clicked " + std::to_string(res::config::IDC_WRITE), e2e::Scaled(20s)))
            << program.ReportText();
        EXPECT_TRUE(m_sim.WaitForExit(2s)) << "the simulator took its ports away";
        // The driver reports a line break as \n.
        expectedBoxes.push_back(
            "Failed writing configuration data\\nThe ZERB-20 confirmed 3 of 8 blocks; it may "
            "hold a mix of old and new settings.\\n" +
            platform::midi::errorText(platform::midi::MidiResult::PortVanished));
    }

    program.Send(exitCase.closing);
    const std::optional<int> status = program.WaitForExit(e2e::Scaled(20s));
    const std::string errors = program.ErrorOutput();
    ASSERT_TRUE(status.has_value()) << "the program did not end; it reported:\n" << program.ReportText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << (WIFEXITED(*status) ? "exit code " + std::to_string(WEXITSTATUS(*status))
                               : "killed by signal " + std::to_string(WTERMSIG(*status)))
        << "\nstandard error:\n"
        << errors;
    EXPECT_EQ(e2e::AlarmingWords(errors), std::vector<std::string>{}) << "standard error:\n" << errors;
    EXPECT_EQ(MessageBoxes(program.Reports()), expectedBoxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramExit, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

} // namespace
