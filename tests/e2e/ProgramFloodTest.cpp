// The real zerb20 process, connected to the box, flooded during a Read from another JACK client on
// its input port: with invalid short messages (40 7F, data bytes without a status) or with another
// device's 1 MB SysEx. The user is told of invalid messages in at most one message box at a time,
// of the SysEx not at all; the program holds a bounded amount of memory, the Read and the next one
// work and Esc ends the program as always. Only a process of its own shows this: a box per message
// opens inside the loop of the box before it, until the main thread's stack runs out.

#include "tests/e2e/AlarmingWords.h"
#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/JackSimTest.h"
#include "tests/e2e/ResidentMemory.h"
#include "tests/e2e/SimReport.h"
#include "tests/e2e/TrafficProcess.h"

#include "link/SysExProtocol.h"
#include "res/ConfigPageIds.h"
#include "tests/support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct FloodCase {
    const char* name;
    const char* kind; // of zerb20-traffic
    int events;
    int perSecond;
    bool told; // the user is told of it
};

void PrintTo(const FloodCase& c, std::ostream* out) {
    *out << c.name;
}

const FloodCase kFloodCases[] = {
    {"ThreeThousandInvalidShortMessagesInASecond", "invalid-short", 3000, 3000, true},
    {"TenThousandInvalidShortMessagesInASecond", "invalid-short", 10000, 10000, true},
    {"MegabyteSysExInThousandByteEventsInASecond", "huge", 1000, 1000, false},
};

// The driver writes a line break of a box's text as \n.
const std::string kInvalidShortBox = "message Invalid short message received!\\n";

// How much the program's resident memory may grow over the flood and the Reads after it. The
// floods are 20 KB of invalid messages or a 1 MB SysEx; what a program needs to tell the user of the
// one (one box, a count or a short queue of reports) or to pass the other by (a few copies at most)
// is far less than this, while a box for every message (nested message loops, a dialog each) takes
// over a hundred kilobytes a message: 3,000 of them went past 400 MB.
constexpr std::size_t kMemoryGrowthKiB = e2e::ScaledKiB(16 * 1024);

std::vector<std::string> MessageBoxes(const std::vector<std::string>& reports) {
    std::vector<std::string> boxes;
    for (const std::string& report : reports)
        if (report.rfind("message ", 0) == 0)
            boxes.push_back(report);
    return boxes;
}

// A program that opens a box per message writes a warning per box.
std::string Tail(const std::string& text) {
    constexpr std::size_t kShown = 2000;
    return text.size() <= kShown ? text : "..." + text.substr(text.size() - kShown);
}

std::string HowItEnded(e2e::DrivenProgram& program) {
    const std::optional<int> status = program.WaitForExit(0ms);
    if (!status)
        return "still running";
    if (WIFSIGNALED(*status))
        return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "ended with exit code " + std::to_string(WEXITSTATUS(*status));
}

class ProgramFlood : public e2e::JackSimTest, public ::testing::WithParamInterface<FloodCase> {
protected:
    // Fails the test with what the program said when the line does not come.
    void Await(e2e::DrivenProgram& program, const std::string& line, std::chrono::seconds limit) {
        ASSERT_TRUE(program.WaitForLine(line, e2e::Scaled(limit)))
            << "no '" << line << "' from the program (" << HowItEnded(program) << "); it reported:\n"
            << Tail(program.ReportText()) << "standard error, its end:\n"
            << Tail(program.ErrorOutput());
    }

    void ExpectMemoryBounded(e2e::DrivenProgram& program, std::size_t residentBefore) {
        const std::size_t peak = testsupport::PeakResidentKiB(program.Pid()).value_or(0);
        if (!e2e::kResidentMemoryTellsWhatIsHeld)
            return;
        EXPECT_LE(peak, residentBefore + kMemoryGrowthKiB)
            << "resident memory grew from " << residentBefore << " KiB to a peak of " << peak << " KiB";
    }
};

// The box takes its time with the first block of the user's Read, and the program listens for it
// all that time while the flood comes: 600 ms, well within the 1,050 ms the first attempt waits,
// so that on a loaded machine too the late reply is taken and no request is sent again.
TEST_P(ProgramFlood, AtMostOneBoxAtATimeBoundedMemoryAndTheReadsWork) {
    const FloodCase& flood = GetParam();
    ASSERT_TRUE(
        StartBox({"--report-requests", "--fault",
                  "late-reply,cmd=" + std::to_string(CMD_READ_MEMORY) + ",param=0,skip=1,delay=600"}));
    e2e::DrivenProgram program;
    ASSERT_EQ(program.Start(), "");
    ASSERT_NO_FATAL_FAILURE(Await(program, "ready", 20s));
    program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
    ASSERT_NO_FATAL_FAILURE(Await(program, "connected", 20s));

    e2e::TrafficProcess traffic;
    ASSERT_EQ(traffic.Start(m_simName + "-traffic", m_simName + "-out:out"), "");
    const std::string programClient = " " + std::to_string(program.Pid()) + ".";
    std::string joined;
    while (joined.find(programClient) == std::string::npos) {
        joined = traffic.WaitFor("joined ", e2e::Scaled(10s));
        ASSERT_NE(joined, "") << "the traffic never joined the program's input\n" << traffic.ReportText();
    }
    // A user slower than the flood: the boxes stay open until they are answered.
    program.Send("hold-boxes");
    ASSERT_NO_FATAL_FAILURE(Await(program, "holding boxes", 10s));
    ASSERT_TRUE(testsupport::ResetPeakResident(program.Pid()));
    const std::size_t residentBefore = testsupport::ResidentKiB(program.Pid()).value_or(0);

    const std::string read = std::to_string(res::config::IDC_READ);
    program.Send("click " + read);
    traffic.Send("send " + std::string(flood.kind) + " " + std::to_string(flood.events) + " " +
                 std::to_string(flood.perSecond));
    ASSERT_NE(traffic.WaitFor("sent " + std::string(flood.kind), e2e::Scaled(30s)), "")
        << traffic.ReportText();
    // Reports are waited for in the order they come: a held box keeps the Read from ending until
    // it is answered; without a box the Read ends on its own.
    bool readDone = false;
    if (flood.told) {
        ASSERT_NO_FATAL_FAILURE(Await(program, kInvalidShortBox, 20s));
        program.Send("answer-boxes");
        ASSERT_NO_FATAL_FAILURE(Await(program, "answering boxes", 20s));
        readDone = program.WaitForLine("clicked " + read, e2e::Scaled(20s));
    } else {
        readDone = program.WaitForLine("clicked " + read, e2e::Scaled(20s));
        program.Send("answer-boxes");
        ASSERT_NO_FATAL_FAILURE(Await(program, "answering boxes", 20s));
    }
    program.Send("box-count");
    const std::string count = program.WaitForLineStarting("boxes open ", e2e::Scaled(10s)).value_or("");
    ASSERT_NE(count, "") << "the program does not answer (" << HowItEnded(program) << "); it reported:\n"
                         << Tail(program.ReportText());
    std::istringstream words(count);
    std::string word;
    int open = -1;
    int most = -1;
    int shown = -1;
    words >> word >> word >> open >> word >> most >> word >> shown;
    EXPECT_EQ(most, flood.told ? 1 : 0) << count << (flood.told ? ": boxes open one over another" : "");
    ExpectMemoryBounded(program, residentBefore);
    if (!readDone) {
        std::string simulator;
        for (const std::string& line : m_sim.Finish())
            simulator += "\n" + line;
        FAIL() << "the Read under the flood did not end; " << count << "; the box's report:" << simulator;
    }

    // The next Read, the flood over.
    program.Send("await-no-box");
    ASSERT_NO_FATAL_FAILURE(Await(program, "no box", 60s));
    program.Send("click " + read);
    ASSERT_NO_FATAL_FAILURE(Await(program, "clicked " + read, 60s));
    ExpectMemoryBounded(program, residentBefore);
    for (const std::string& box : MessageBoxes(program.Reports()))
        EXPECT_EQ(box, kInvalidShortBox) << "a Read failed, or another box came";
    if (!flood.told) {
        EXPECT_EQ(MessageBoxes(program.Reports()), std::vector<std::string>{});
    }

    program.Send("escape");
    const std::optional<int> status = program.WaitForExit(e2e::Scaled(20s));
    ASSERT_TRUE(status.has_value()) << "the program did not end; it reported:\n" << program.ReportText();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << (WIFEXITED(*status) ? "exit code " + std::to_string(WEXITSTATUS(*status))
                               : "killed by signal " + std::to_string(WTERMSIG(*status)));
    EXPECT_EQ(e2e::AlarmingWords(program.ErrorOutput()), std::vector<std::string>{})
        << "standard error, its end:\n"
        << Tail(program.ErrorOutput());

    const e2e::SimReport report = e2e::ParseSimReport(m_sim.Finish());
    ASSERT_TRUE(report.requests) << "the simulator's report is missing";
    EXPECT_EQ(*report.requests, 1u + 8u + 8u + 8u) << "the connect's version query and Read, two Reads";
    EXPECT_EQ(report.again, std::vector<std::string>{}) << "requests sent again";
}

INSTANTIATE_TEST_SUITE_P(Flood, ProgramFlood, ::testing::ValuesIn(kFloodCases),
                         [](const ::testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

} // namespace
