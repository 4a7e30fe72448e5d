// The README's "Trying it without a box", pasted as one block into a shell as a person on a fresh
// machine does: in a copy of the repository, with a JACK server of its own. The block builds the
// simulator and the program, starts the server and the simulated boxes, and starts the program,
// which the test-only driver plugin (tests/e2e/driver) drives as the README's text tells a person
// to: connect, see the factory settings with the Write button steady, Read, Calibrate, open the
// About box in each way it names, and update the firmware with the file that the block made.

#include "tests/support/ChildEnvironment.h"
#include "tests/tryout/PastedShell.h"

#include "res/ConfigPageIds.h"
#include "res/CtrlPageIds.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if !defined(ZERB_SOURCE_DIR) || !defined(ZERB_DRIVER_PLUGIN_PATH)
#error "ZERB_SOURCE_DIR and ZERB_DRIVER_PLUGIN_PATH must name the repository and the driver's plugin folder"
#endif

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The ports the README tells a person to choose, for the box and for the box in programming mode.
const std::string kBoxIn = "zerb20-sim-out:out [JACK]";
const std::string kBoxOut = "zerb20-sim:in [JACK]";
const std::string kBootIn = "zerb20-boot-out:out [JACK]";
const std::string kBootOut = "zerb20-boot:in [JACK]";
// The heel reading 1000 of 4000 that the README's block gives CTRL1: 32 of 128, shown as -32.
const std::string kAnalogOptions = "--analog 0=1000 --analog 1=4000";
const std::string kHeelAfterCalibrate = "-32";
// The firmware file that the block writes into the program's folder.
const std::string kFirmwareName = "ZERB-20_V3.00_sim";
// Where the block sends the JACK server's messages, and what jack_wait says before the server is up.
const std::string kJackLog = "build/jackd.log";
const std::string kJackWaitNotice = "Cannot connect to server socket";

const std::string kSection = "## Trying it without a box";

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The README's section on trying the program without a box.
std::string ReadmeSection() {
    const std::string readme = ReadFile(fs::path(ZERB_SOURCE_DIR) / "README.md");
    const std::size_t start = readme.find(kSection + "\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = readme.find("\n## ", start + kSection.size());
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The section's first code block (lines indented by four spaces), without the indent.
std::string FirstBlock(const std::string& section) {
    std::istringstream lines(section);
    std::string line;
    std::string block;
    while (std::getline(lines, line)) {
        const bool code = line.rfind("    ", 0) == 0;
        if (code)
            block += line.substr(4) + "\n";
        else if (!block.empty() && !line.empty())
            break;
    }
    return block;
}

// What a fresh checkout holds: the files git knows of (tracked, or new and not ignored); without
// git, everything but the build folders.
std::vector<fs::path> RepositoryFiles(const fs::path& top) {
    std::vector<fs::path> files;
    const std::string command =
        "git -C '" + top.string() + "' ls-files -z --cached --others --exclude-standard 2>/dev/null";
    if (FILE* git = ::popen(command.c_str(), "r")) {
        std::string name;
        for (int c = std::fgetc(git); c != EOF; c = std::fgetc(git)) {
            if (c != '\0') {
                name += static_cast<char>(c);
                continue;
            }
            if (fs::is_regular_file(top / name))
                files.emplace_back(name);
            name.clear();
        }
        if (::pclose(git) == 0 && !files.empty())
            return files;
    }
    files.clear();
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), top);
        const std::string first = relative.begin()->string();
        if (first == ".git" || first.rfind("build", 0) == 0) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file())
            files.push_back(relative);
    }
    return files;
}

void CopyRepository(const fs::path& from, const fs::path& to) {
    for (const fs::path& file : RepositoryFiles(from)) {
        fs::create_directories((to / file).parent_path());
        fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing);
        fs::permissions(to / file, fs::status(from / file).permissions());
    }
}

// The test's own environment, with the block's JACK server of its own name and Qt told to show
// the program on the offscreen platform and to load the driver into it. A compiler cache, where
// there is one, only spares compiling again what an earlier run compiled.
std::vector<std::string> ShellEnvironment(const std::string& jackServer, const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> set{
        {"JACK_DEFAULT_SERVER", jackServer},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QT_PLUGIN_PATH", ZERB_DRIVER_PLUGIN_PATH},
        {"QT_QPA_GENERIC_PLUGINS", "zerb20-driver"},
    };
    if (std::getenv("CMAKE_CXX_COMPILER_LAUNCHER") == nullptr &&
        std::system("command -v ccache >/dev/null") == 0) {
        set.emplace_back("CMAKE_CXX_COMPILER_LAUNCHER", "ccache");
        set.emplace_back("CCACHE_BASEDIR", folder.string());
    }
    return testsupport::EnvironmentWith(set);
}

class ReadmeTryOut : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("zerb-tryout-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        m_shell.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Sends a driver command and waits for the report that starts with `reply`.
    std::string Do(const std::string& command, const std::string& reply,
                   std::chrono::milliseconds limit = 60s) {
        m_shell->Paste(command + "\n");
        const std::optional<std::string> line = m_shell->WaitForLine(reply, limit);
        if (!line) {
            ADD_FAILURE() << "no \"" << reply << "\" after \"" << command << "\"; the shell's last lines:\n"
                          << m_shell->Tail();
            return {};
        }
        return *line;
    }
    std::string Shown(int id) {
        const std::string prefix = "shown-text " + std::to_string(id) + ": ";
        const std::string line = Do("shown-text " + std::to_string(id), prefix);
        return line.size() >= prefix.size() ? line.substr(prefix.size()) : line;
    }
    // The colours that the button's face shows over three ticks of the blink timer.
    std::string Faces(int id) {
        const std::string prefix = "face-colours " + std::to_string(id) + ": ";
        const std::string line = Do("face-colours " + std::to_string(id) + " 3", prefix);
        return line.size() > prefix.size() ? line.substr(prefix.size()) : line;
    }
    std::vector<std::string> MessagesSince(std::size_t mark) {
        std::vector<std::string> texts;
        for (const std::string& line : m_shell->LinesSince(mark, "message "))
            texts.push_back(line.substr(8));
        return texts;
    }

    fs::path m_folder;
    std::unique_ptr<tryout::PastedShell> m_shell;
};

TEST_F(ReadmeTryOut, PastedAsOneBlockConnectsReadsCalibratesAndUpdatesTheFirmware) {
    const std::string section = ReadmeSection();
    ASSERT_FALSE(section.empty()) << "README.md has no section \"" << kSection << "\"";
    const std::string block = FirstBlock(section);
    ASSERT_FALSE(block.empty()) << "the section has no code block";
    for (const std::string& named :
         {kBoxIn, kBoxOut, kBootIn, kBootOut, kAnalogOptions, kFirmwareName, kJackLog, kJackWaitNotice})
        EXPECT_NE(section.find(named), std::string::npos) << "the README does not say " << named;

    CopyRepository(ZERB_SOURCE_DIR, m_folder);
    m_shell = std::make_unique<tryout::PastedShell>();
    const std::string jackServer = "zerb-tryout-" + std::to_string(::getpid());
    ASSERT_EQ(m_shell->Start(m_folder.string(), ShellEnvironment(jackServer, m_folder)), "");
    m_shell->Paste(block);

    // Typed ahead, as a person does: the driver connects once the program shows its window.
    ASSERT_NE(Do("connect\t" + kBoxIn + "\t" + kBoxOut, "connected", 10min), "")
        << kJackLog << " holds:\n"
        << ReadFile(m_folder / kJackLog);
    // The server's messages go to the log the README names, not into the terminal.
    const std::string jackLog = ReadFile(m_folder / kJackLog);
    EXPECT_EQ(jackLog.rfind("jackdmp", 0), 0u) << "build/jackd.log holds:\n" << jackLog;
    EXPECT_EQ(m_shell->LinesSince(0, "jackdmp"), std::vector<std::string>{})
        << "jackd wrote into the terminal";
    EXPECT_EQ(Shown(res::config::IDC_MODE), "Both Send and Receive to a Device");
    EXPECT_EQ(Shown(res::ctrl::IDC_HEEL), "0");
    const std::string steady = Faces(res::config::IDC_WRITE);
    EXPECT_EQ(steady.find(' '), std::string::npos) << "the Write button blinks: " << steady;

    std::size_t mark = m_shell->Mark();
    Do("mouseclick " + std::to_string(res::config::IDC_READ), "mouseclicked");
    // The blink timer goes on during a Read, which empties the image before the blocks come: the
    // button may show red until the first tick after the Read, the first one watched.
    EXPECT_EQ(Faces(res::config::IDC_WRITE), steady) << "the Write button after Read";
    EXPECT_EQ(MessagesSince(mark), std::vector<std::string>{});

    mark = m_shell->Mark();
    Do("mouseclick " + std::to_string(res::ctrl::IDC_CALIBRATE), "mouseclicked");
    EXPECT_EQ(MessagesSince(mark),
              std::vector<std::string>{"To calibrate the heel position, put the Expression pedal in heel "
                                       "position and press OK.\\n\\nThe actual pedal value will be read, and "
                                       "the scale will be adjusted so this position will correspond to MIDI "
                                       "value 0."});
    EXPECT_EQ(Shown(res::ctrl::IDC_HEEL), kHeelAfterCalibrate);
    EXPECT_NE(Faces(res::config::IDC_WRITE).find(' '), std::string::npos)
        << "the calibrated heel is an edit not yet written";

    for (const char* how : {"mouse", "menukey", "shift-f10"}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(Do(std::string("about ") + how, "menu "), "menu &About ZERB20...");
        EXPECT_EQ(m_shell->WaitForLine("dialog ", 30s).value_or(m_shell->Tail()), "dialog About ZERB-20");
        EXPECT_TRUE(m_shell->WaitForLine("about done", 30s)) << m_shell->Tail();
    }

    Do("mouseclick " + std::to_string(res::maindlg::IDC_CONNECT), "mouseclicked");
    ASSERT_NE(Do("connect\t" + kBootIn + "\t" + kBootOut, "connected", 60s), "");
    Do("mouseclick " + std::to_string(res::IDC_FW_VERIFY), "mouseclicked");
    EXPECT_EQ(Shown(res::IDC_FW_STATUS), "OK - BL V1.2, FW V3.0");
    EXPECT_EQ(Shown(res::IDC_FW_LIST), kFirmwareName) << "offered from the program's folder";
    EXPECT_TRUE(fs::is_regular_file(m_folder / "build" / "release" / "app" / (kFirmwareName + ".hex")));

    mark = m_shell->Mark();
    Do("mouseclick " + std::to_string(res::IDC_FW_UPGRADE), "mouseclicked", 5min);
    EXPECT_EQ(MessagesSince(mark),
              std::vector<std::string>{"ZERB-20 Update is completed and OK!\\nRestart ZERB-20 now?"});
    // Confirmed and restarted, the box now answers from the new firmware, on the same ports once
    // connected again: the update closed the link.
    EXPECT_EQ(Shown(res::maindlg::IDC_CONNECT), "Connect");
    ASSERT_NE(Do("connect\t" + kBootIn + "\t" + kBootOut, "connected", 60s), "");
    EXPECT_EQ(Shown(res::maindlg::IDC_STATUS).rfind("ZERB-20 Firmware V3.0 detected.", 0), 0u);

    m_shell->Paste("close\n");
    m_shell->EndInput();
    const std::optional<int> status = m_shell->WaitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end:\n" << m_shell->Tail();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << m_shell->Tail();
}

} // namespace
