// Settings files in the shipped program, saved and opened as a user does: the real zerb20 in a
// process of its own, off-line, each file dialog answered by typing a name and pressing Enter.
// Where the file system sets an edge (a file size limit, a name near the folder's limit, a folder
// the user may not write, a pipe where a file should be), the program must say what its own
// messages say, leave the files on disk as they should be, and go on running.

#include "tests/e2e/DrivenProgram.h"
#include "tests/e2e/Slowdown.h"

#include "res/ConfigPageIds.h"
#include "res/MainDialogIds.h"
#include "settings/EEPROM_DATA_V2.h"
#include "tests/settings/FileTestSupport.h"
#include "tests/support/WatchedFifo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = e2e::Scaled(5s); // before a pipe's watchman frees a program waiting on it
constexpr auto kHandlerLimit = e2e::Scaled(30s);

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What the off-line program saves before any edit: the factory settings.
std::string FactoryText() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.BuildSwitchMessages();
    return settings.ToXml();
}

std::string TextWithMode(uint8_t mode) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetZerbMode(mode);
    settings.BuildSwitchMessages();
    return settings.ToXml();
}

// Equal texts, or where they part.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, the first difference at byte " << at;
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

uid_t OwnerOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

// The folders of one case: `files` for the settings files (a file "other.z20" in it is opened after
// the case, to see that the program goes on), `config` for the program's profile.
struct Scene {
    TempFolder files;
    TempFolder config;
    e2e::ProgramLaunch launch;
    std::unique_ptr<testsupport::WatchedFifo> fifo;
    std::string typed; // the name the user types into the file dialog

    ~Scene() {
        std::error_code ignored; // a read-only folder of the case must go with the rest
        std::filesystem::permissions(File("locked"), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }

    std::string File(const std::string& name) const { return files / name; }
    std::string ProfileFile() const { return config / "ZERB20/ZERB20.conf"; }
};

struct FileCase {
    const char* name;
    int button; // Open... or Save As...
    std::function<void(Scene&)> prepare;
    std::vector<std::string> messages;
    std::function<void(const Scene&)> check;
    std::string caption = {}; // the main window's caption after the dialog, when given
};

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << c.name;
}

// The file dialogs open in the files folder, as after a Save As there.
void RememberFilesFolder(const Scene& s) {
    std::filesystem::create_directories(s.config / "ZERB20");
    WriteFile(s.ProfileFile(), "[Settings]\nz20dir=" + s.files.path() + "/\n");
}

// Save As of a new name in the files folder: the factory settings, nothing else beside them, and
// the folder remembered in the profile.
FileCase NewName(const char* name, const std::string& fileName) {
    return {name,
            res::config::IDC_SAVEAS,
            [fileName](Scene& s) { s.typed = s.File(fileName); },
            {},
            [fileName](const Scene& s) {
                EXPECT_TRUE(SameText(ReadFile(s.File(fileName)), FactoryText()));
                EXPECT_EQ(Names(s.files.path()), (std::set<std::string>{fileName, "other.z20"}));
                EXPECT_NE(ReadFile(s.ProfileFile()).find("z20dir=" + s.files.path() + "/"), std::string::npos)
                    << ReadFile(s.ProfileFile());
            }};
}

const FileCase kCases[] = {
    {"SaveAsPastAFileSizeLimit",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         WriteFile(s.File("kept.z20"), TextWithMode(3));
         s.typed = s.File("kept.z20");
         s.launch.fileSizeLimit = 4096; // below the settings text's 6774 bytes
     },
     {"Fail save failed"},
     [](const Scene& s) {
         EXPECT_TRUE(SameText(ReadFile(s.File("kept.z20")), TextWithMode(3))) << "the old file changed";
         EXPECT_EQ(Names(s.files.path()), (std::set<std::string>{"kept.z20", "other.z20"}));
     }},
    NewName("SaveAsANameOf250Bytes", std::string(246, 'n') + ".z20"),
    NewName("SaveAsAJapaneseNameOf253Bytes", Repeated("\u8a2d", 83) + ".z20"),
    {"SaveAsOverAWritableFileInAReadOnlyFolder",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         s.launch.unprivileged = true;
         const std::string locked = s.File("locked");
         std::filesystem::create_directory(locked);
         WriteFile(locked + "/settings.z20", TextWithMode(3));
         ASSERT_EQ(::chown((locked + "/settings.z20").c_str(), e2e::ProgramUser(s.launch), ::getegid()), 0);
         ::chmod((locked + "/settings.z20").c_str(), 0640);
         ::chmod(locked.c_str(), 0555);
         s.typed = locked + "/settings.z20";
     },
     {},
     [](const Scene& s) {
         const std::string path = s.File("locked/settings.z20");
         EXPECT_TRUE(SameText(ReadFile(path), FactoryText()));
         EXPECT_EQ(ModeOf(path), 0640u);
         EXPECT_EQ(OwnerOf(path), e2e::ProgramUser(s.launch));
         EXPECT_EQ(Names(s.File("locked")), std::set<std::string>{"settings.z20"});
     }},
    {"SaveAsOverAFileWithASecondHardLink",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         WriteFile(s.File("kept.z20"), TextWithMode(3));
         ASSERT_EQ(::link(s.File("kept.z20").c_str(), s.File("twin.z20").c_str()), 0);
         s.typed = s.File("kept.z20");
     },
     {},
     [](const Scene& s) {
         EXPECT_TRUE(SameText(ReadFile(s.File("kept.z20")), FactoryText()));
         EXPECT_TRUE(SameText(ReadFile(s.File("twin.z20")), FactoryText()))
             << "the second name kept the old file";
         struct stat kept {};
         struct stat twin {};
         ASSERT_EQ(::stat(s.File("kept.z20").c_str(), &kept), 0);
         ASSERT_EQ(::stat(s.File("twin.z20").c_str(), &twin), 0);
         EXPECT_EQ(kept.st_ino, twin.st_ino) << "the two names are two files now";
         EXPECT_EQ(kept.st_nlink, 2u);
         EXPECT_EQ(Names(s.files.path()), (std::set<std::string>{"kept.z20", "twin.z20", "other.z20"}));
     }},
    {"SaveAsOntoADanglingSymbolicLink",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         ASSERT_EQ(::symlink("saved.z20", s.File("link.z20").c_str()), 0);
         s.typed = s.File("link.z20");
     },
     {},
     [](const Scene& s) {
         EXPECT_EQ(std::filesystem::read_symlink(s.File("link.z20")), "saved.z20");
         EXPECT_TRUE(SameText(ReadFile(s.File("saved.z20")), FactoryText()));
         EXPECT_EQ(ModeOf(s.File("saved.z20")), NewFileMode(s.config.path()));
         EXPECT_EQ(Names(s.files.path()), (std::set<std::string>{"link.z20", "saved.z20", "other.z20"}));
     }},
    {"OpenAPipe",
     res::config::IDC_OPEN,
     [](Scene& s) {
         s.fifo = std::make_unique<testsupport::WatchedFifo>(s.File("pipe.z20"), kPatience);
         s.typed = s.fifo->Path();
     },
     {"Read file failed"},
     [](const Scene& s) { EXPECT_TRUE(s.fifo->StillAPipe()); }},
    {"SaveAsOverAPipe",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         s.fifo = std::make_unique<testsupport::WatchedFifo>(s.File("pipe.z20"), kPatience);
         s.typed = s.fifo->Path();
     },
     {"Fail save failed"},
     [](const Scene& s) {
         EXPECT_TRUE(s.fifo->StillAPipe());
         EXPECT_EQ(Names(s.files.path()), (std::set<std::string>{"pipe.z20", "other.z20"}));
     }},
    // Qt's own dialog reads text with double quotes as a list of quoted names.
    {"SaveAsANameWithQuotes",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         RememberFilesFolder(s);
         WriteFile(s.File("live.z20"), TextWithMode(3));
         s.typed = s.File(R"(my "live" set.z20)");
     },
     {},
     [](const Scene& s) {
         EXPECT_TRUE(SameText(ReadFile(s.File(R"(my "live" set.z20)")), FactoryText()));
         EXPECT_TRUE(SameText(ReadFile(s.File("live.z20")), TextWithMode(3))) << "another file was replaced";
     },
     R"(my "live" set.z20 - ZERB-20 Assistant V3.00)"},
    {"OpenANameWithQuotes",
     res::config::IDC_OPEN,
     [](Scene& s) {
         RememberFilesFolder(s);
         WriteFile(s.File("live.z20"), TextWithMode(3));
         WriteFile(s.File(R"(my "live" set.z20)"), TextWithMode(1));
         s.typed = R"(my "live" set.z20)";
     },
     {},
     [](const Scene& s) { EXPECT_TRUE(SameText(ReadFile(s.File("live.z20")), TextWithMode(3))); },
     R"(my "live" set.z20 - ZERB-20 Assistant V3.00)"},
    {"SaveAsWithAPipeForTheProfile",
     res::config::IDC_SAVEAS,
     [](Scene& s) {
         std::filesystem::create_directory(s.config / "ZERB20");
         s.fifo = std::make_unique<testsupport::WatchedFifo>(s.ProfileFile(), kPatience);
         s.typed = s.File("saved.z20");
     },
     {},
     [](const Scene& s) {
         EXPECT_TRUE(s.fifo->StillAPipe());
         EXPECT_TRUE(SameText(ReadFile(s.File("saved.z20")), FactoryText()));
     }},
};

// How the program ended, if it did.
std::string Ending(e2e::DrivenProgram& program) {
    const std::optional<int> status = program.WaitForExit(1s);
    if (!status)
        return "still running";
    if (WIFSIGNALED(*status))
        return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "exit code " + std::to_string(WEXITSTATUS(*status));
}

class ProgramFiles : public ::testing::TestWithParam<FileCase> {
protected:
    // One file dialog run as the user runs it: the name typed, Enter; then the handler's end.
    // The message boxes it showed, or nothing when the handler did not end in time.
    std::optional<std::vector<std::string>> UseFileDialog(int button, const std::string& typed) {
        const size_t before = m_program.Reports().size();
        m_program.Send("filename\t" + typed);
        m_program.Send("mouseclick " + std::to_string(button));
        if (!m_program.WaitForLine("typed " + typed, kHandlerLimit) ||
            !m_program.WaitForLine("mouseclicked " + std::to_string(button), kHandlerLimit))
            return std::nullopt;
        std::vector<std::string> messages;
        for (size_t i = before; i < m_program.Reports().size(); ++i)
            if (m_program.Reports()[i].rfind("message ", 0) == 0)
                messages.push_back(m_program.Reports()[i].substr(8));
        return messages;
    }

    e2e::DrivenProgram m_program;
};

TEST_P(ProgramFiles, SaysWhatFailedKeepsTheFilesAndGoesOn) {
    const FileCase& c = GetParam();
    Scene scene;
    // The program's user works in both folders.
    ::chmod(scene.files.path().c_str(), 0777);
    ::chmod(scene.config.path().c_str(), 0777);
    WriteFile(scene.File("other.z20"), TextWithMode(2));
    scene.launch.environment = {{"XDG_CONFIG_HOME", scene.config.path()}, {"HOME", scene.config.path()}};
    ASSERT_NO_FATAL_FAILURE(c.prepare(scene));
    if (scene.fifo) {
        ASSERT_TRUE(scene.fifo->Made());
    }

    const std::string started = m_program.Start(scene.launch);
    if (m_program.CannotRunAsProgramUser())
        GTEST_SKIP() << started;
    ASSERT_EQ(started, "");
    ASSERT_TRUE(m_program.WaitForLine("ready", e2e::Scaled(20s)))
        << m_program.ReportText() << m_program.ErrorOutput();
    m_program.Send("mouseclick " + std::to_string(res::maindlg::IDC_OFFLINE));
    ASSERT_TRUE(
        m_program.WaitForLine("mouseclicked " + std::to_string(res::maindlg::IDC_OFFLINE), e2e::Scaled(20s)))
        << m_program.ReportText();

    const auto messages = UseFileDialog(c.button, scene.typed);
    const bool freed = scene.fifo && scene.fifo->Stop();
    ASSERT_TRUE(messages.has_value())
        << "the handler did not come back (" << Ending(m_program) << "); the program reported:\n"
        << m_program.ReportText() << m_program.ErrorOutput();
    EXPECT_FALSE(freed) << "the window waited on the pipe until something wrote to it";
    EXPECT_EQ(*messages, c.messages);
    c.check(scene);
    if (!c.caption.empty()) {
        m_program.Send("caption");
        EXPECT_TRUE(m_program.WaitForLine("caption " + c.caption, e2e::Scaled(20s)))
            << m_program.ReportText();
    }

    // It goes on: another file opens and names the window.
    EXPECT_EQ(UseFileDialog(res::config::IDC_OPEN, scene.File("other.z20")), std::vector<std::string>{});
    m_program.Send("caption");
    EXPECT_TRUE(m_program.WaitForLine("caption other.z20 - ZERB-20 Assistant V3.00", e2e::Scaled(20s)))
        << m_program.ReportText();
    m_program.Send("close");
    const std::optional<int> status = m_program.WaitForExit(e2e::Scaled(20s));
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << (WIFEXITED(*status) ? "exit code " + std::to_string(WEXITSTATUS(*status))
                               : "killed by signal " + std::to_string(WTERMSIG(*status)))
        << "\nstandard error:\n"
        << m_program.ErrorOutput();
    EXPECT_EQ(m_program.ErrorOutput().find("Sanitizer"), std::string::npos) << m_program.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFiles, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return info.param.name; });

} // namespace
