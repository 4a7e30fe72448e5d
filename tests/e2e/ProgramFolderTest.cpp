// The firmware page offers the firmware files of the program's own folder. File names are bytes:
// the real zerb20, linked into a folder whose name is not UTF-8 and started from there, lists a
// firmware file whose name is not UTF-8 either, shows it as well as it can, and writes that very
// file to the box in programming mode.

#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/JackSimTest.h"

#include "res/FirmwarePage.h"
#include "tests/sim/SimFirmwareFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if !defined(ZERB20_PATH)
#error "ZERB20_PATH must name the program"
#endif

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A folder whose name is not UTF-8, holding the program (a hard link, or a copy on another file
// system) and a firmware file, removed with the object.
class ProgramCopy {
public:
    ProgramCopy() {
        m_folder =
            fs::temp_directory_path() / ("zerb-e2e-programs-" + std::to_string(::getpid()) + "-\xff\xfe");
        fs::create_directories(m_folder);
        std::error_code linked;
        fs::create_hard_link(ZERB20_PATH, Program(), linked);
        if (linked)
            fs::copy_file(ZERB20_PATH, Program(), fs::copy_options::overwrite_existing);
    }
    ~ProgramCopy() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::string Program() const { return (m_folder / "zerb20").string(); }
    void Add(const std::string& name, const std::string& content) const {
        std::ofstream(m_folder / name, std::ios::binary) << content;
    }

private:
    fs::path m_folder;
};

std::vector<std::string> MessageBoxes(const std::vector<std::string>& reports, std::size_t from) {
    std::vector<std::string> boxes;
    for (std::size_t i = from; i < reports.size(); ++i)
        if (reports[i].rfind("message ", 0) == 0)
            boxes.push_back(reports[i].substr(8));
    return boxes;
}

class ProgramFolder : public e2e::JackSimTest {};

TEST_F(ProgramFolder, NamesThatAreNotUtf8AreListedAndWritten) {
    ASSERT_TRUE(StartBox({"--mode", "bootloader"}));
    const ProgramCopy copy;
    copy.Add("ZERB-20_V3.00_caf\xe9.hex", sim::SimFirmwareFile::HexText()); // é as one byte

    e2e::ProgramLaunch launch;
    launch.executable = copy.Program();
    e2e::DrivenProgram program;
    ASSERT_EQ(program.Start(launch), "");
    ASSERT_TRUE(program.WaitForLine("ready", e2e::Scaled(20s)))
        << program.ReportText() << program.ErrorOutput();
    program.Send("connect\t" + BoxInputName() + "\t" + BoxOutputName());
    ASSERT_TRUE(program.WaitForLine("connected", e2e::Scaled(20s))) << program.ReportText();
    const std::string verify = std::to_string(res::IDC_FW_VERIFY);
    program.Send("mouseclick " + verify);
    ASSERT_TRUE(program.WaitForLine("mouseclicked " + verify, e2e::Scaled(20s))) << program.ReportText();

    const std::string list = std::to_string(res::IDC_FW_LIST);
    program.Send("shown-text " + list);
    EXPECT_TRUE(program.WaitForLine("shown-text " + list + ": ZERB-20_V3.00_caf\uFFFD", e2e::Scaled(20s)))
        << program.ReportText();

    const std::size_t before = program.Reports().size();
    const std::string upgrade = std::to_string(res::IDC_FW_UPGRADE);
    program.Send("mouseclick " + upgrade);
    ASSERT_TRUE(program.WaitForLine("mouseclicked " + upgrade, e2e::Scaled(60s))) << program.ReportText();
    EXPECT_EQ(MessageBoxes(program.Reports(), before),
              std::vector<std::string>{"ZERB-20 Update is completed and OK!\\nRestart ZERB-20 now?"});

    program.Send("close");
    const std::optional<int> status = program.WaitForExit(e2e::Scaled(20s));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.ErrorOutput();
}

} // namespace
