// What a program that must end at once in the middle of a save removes: the save's temporary file
// while it exists, and nothing once the save is over, whichever way it ended.

#include "settings/PendingTemporaryFile.h"
#include "FileTestSupport.h"
#include "settings/SafeFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PendingTemporaryFile, RemovesTheRememberedFileOnceAndForgetsIt) {
    TempFolder folder;
    const std::string temporary = folder / ".settings.z20.1-0-0.tmp";
    WriteFile(temporary, "half");
    RememberTemporaryFile(temporary.c_str());
    RemoveTemporaryFileNow();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});

    WriteFile(temporary, "a later file of the same name");
    RemoveTemporaryFileNow();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{".settings.z20.1-0-0.tmp"}) << "nothing is remembered";
}

TEST(PendingTemporaryFile, AForgottenFileStays) {
    TempFolder folder;
    const std::string renamed = folder / "settings.z20";
    WriteFile(renamed, "saved");
    RememberTemporaryFile(renamed.c_str());
    ForgetTemporaryFile();
    RemoveTemporaryFileNow();
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
}

struct SaveCase {
    const char* name;
    const char* file;
    std::size_t bytes; // the size limit is 1000 bytes
    bool written;
};

// A save remembers nothing once it has returned: the next file remembered is the one removed.
TEST(PendingTemporaryFile, ASaveForgetsItsTemporaryFileOnEveryWayOut) {
    TempFolder folder;
    WriteFile(folder / "refused.z20", "old");
    for (const SaveCase& c : {SaveCase{"a save", "saved.z20", 10, true},
                              SaveCase{"a save past a file size limit", "refused.z20", 2000, false}}) {
        SCOPED_TRACE(c.name);
        const int ended = RunWithFileSizeLimit(1000, [&] {
            const bool written = WriteFileSafely(folder / c.file, std::string(c.bytes, 'x'));
            TempFolder other;
            const std::string next = other / "next";
            WriteFile(next, "next");
            RememberTemporaryFile(next.c_str());
            RemoveTemporaryFileNow();
            return (written ? 1 : 0) + (other.Names().empty() ? 0 : 10);
        });
        EXPECT_EQ(ended, c.written ? 1 : 0) << "1: written, 10: the next file remembered was not removed";
    }
    EXPECT_EQ(ReadFile(folder / "refused.z20"), "old");
    EXPECT_EQ(ReadFile(folder / "saved.z20"), std::string(10, 'x'));
}

} // namespace
