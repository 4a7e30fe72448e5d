// Saving a settings file that is known by more than one name or reached through other names: hard
// links, symbolic links and chains of them, and paths as long as the system takes. Every case
// builds real files and links, saves, then compares every entry of the folder tree with what it
// held before: bytes, link texts, inodes, link counts and permissions, so that a name that keeps
// the old settings or a temporary file left behind shows at once.

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "SettingsTestObjects.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

const std::string kOldText = "old settings\r\n";
constexpr mode_t kOldMode = 0640; // unlike a new file's, so that a replacement must copy it

// One entry of the tree, as lstat and readlink see it.
struct Entry {
    char type = '?';     // 'f' file, 'l' symbolic link, 'd' folder
    std::string content; // a file's bytes, a link's text
    mode_t mode = 0;
    nlink_t links = 0;
    ino_t inode = 0;

    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& e, std::ostream* out) {
    *out << e.type << " mode " << std::oct << e.mode << std::dec << ", " << e.links << " links, inode "
         << e.inode;
    if (e.type == 'l')
        *out << ", -> " << e.content;
    if (e.type == 'f')
        *out << ", " << e.content.size() << " bytes: "
             << (e.content == kOldText            ? "the old settings"
                 : e.content.starts_with("<?xml") ? "a settings text"
                                                  : "something else");
}

using Tree = std::map<std::string, Entry>; // by path below the root

Tree Snapshot(const std::string& root) {
    Tree tree;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        const std::string path = item.path().string();
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            continue;
        Entry e;
        e.type = S_ISLNK(info.st_mode)   ? 'l'
                 : S_ISDIR(info.st_mode) ? 'd'
                 : S_ISREG(info.st_mode) ? 'f'
                                         : '?';
        e.mode = info.st_mode & 07777;
        e.links = info.st_nlink;
        e.inode = info.st_ino;
        if (e.type == 'l')
            e.content = std::filesystem::read_symlink(item.path()).string();
        if (e.type == 'f')
            e.content = ReadFile(path);
        tree[path.substr(root.size() + 1)] = e;
    }
    return tree;
}

// Folders under root that make root + "/" + folders + name exactly `length` bytes long; empty when
// the name alone is too long for that.
std::optional<std::string> FoldersForLength(const std::string& root, const std::string& name, size_t length) {
    const size_t fixed = root.size() + 1 + name.size();
    if (length < fixed + 2)
        return std::nullopt;
    size_t left = length - fixed; // each folder takes its name and a slash
    std::string folders;
    while (left > 0) {
        size_t part = left > 201 ? 200 : left - 1;
        if (left > 201 && left - 201 < 2)
            part = 198; // leave at least a one-byte name for the last folder
        folders += std::string(part, 'd') + "/";
        left -= part + 1;
    }
    return folders;
}

enum class Inode {
    Kept,    // the saved file is written where it is
    Replaced // a new file takes its name
};

struct NamesCase {
    const char* name;
    // Made in order below the case's folder: "x/" a folder, "x" a file with the old settings,
    // "x = y" a hard link of y, "x -> text" a symbolic link ("{root}" stands for the case's folder).
    std::vector<std::string> tree;
    std::string saveAs;
    // The files that hold the new settings afterwards, made where missing; empty: the save fails.
    // Every other entry stays exactly as it was.
    std::vector<std::string> saved;
    Inode inode;                         // for the saved files that existed before
    size_t pathLength;                   // the bytes of saveAs's full path, reached by nested folders
    std::optional<rlim_t> fileSizeLimit; // for the saving process

    NamesCase InPlace() const {
        NamesCase c = *this;
        c.inode = Inode::Kept;
        return c;
    }
    NamesCase WithAPathOf(size_t bytes) const {
        NamesCase c = *this;
        c.pathLength = bytes;
        return c;
    }
    NamesCase PastAFileSizeLimit() const {
        NamesCase c = *this;
        c.fileSizeLimit = 4096; // below the settings text's size
        return c;
    }
};

NamesCase Saves(const char* name, std::vector<std::string> tree, std::string saveAs,
                std::vector<std::string> saved) {
    return {name, std::move(tree), std::move(saveAs), std::move(saved), Inode::Replaced, 0, std::nullopt};
}

NamesCase Fails(const char* name, std::vector<std::string> tree, std::string saveAs) {
    return Saves(name, std::move(tree), std::move(saveAs), {});
}

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

void MakeTree(const std::string& root, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::string full = root + "/" + line;
        if (const size_t arrow = line.find(" -> "); arrow != std::string::npos) {
            const std::string text = Replaced(line.substr(arrow + 4), "{root}", root);
            ASSERT_EQ(symlink(text.c_str(), (root + "/" + line.substr(0, arrow)).c_str()), 0) << line;
        } else if (const size_t equals = line.find(" = "); equals != std::string::npos) {
            ASSERT_EQ(link((root + "/" + line.substr(equals + 3)).c_str(),
                           (root + "/" + line.substr(0, equals)).c_str()),
                      0)
                << line;
        } else if (line.back() == '/') {
            ASSERT_TRUE(std::filesystem::create_directories(full)) << line;
        } else {
            WriteFile(full, kOldText);
            ASSERT_EQ(chmod(full.c_str(), kOldMode), 0) << line;
        }
    }
}

// A chain of n links, "chain1.z20" the first, the last leading to `end`.
std::vector<std::string> Chain(int n, const std::string& end) {
    std::vector<std::string> lines;
    for (int i = n; i >= 1; --i)
        lines.push_back("chain" + std::to_string(i) + ".z20 -> " +
                        (i == n ? end : "chain" + std::to_string(i + 1) + ".z20"));
    return lines;
}

constexpr size_t kLongestPath = PATH_MAX - 1; // PATH_MAX counts the closing zero byte

const NamesCase kCases[] = {
    // Hard links: every name sees the new settings.
    Saves("HardLinkInTheSameFolder", {"a.z20", "b.z20 = a.z20"}, "a.z20", {"a.z20", "b.z20"}).InPlace(),
    Saves("SavedUnderItsSecondNameInAnotherFolder", {"sub/", "a.z20", "sub/b.z20 = a.z20"}, "sub/b.z20",
          {"a.z20", "sub/b.z20"})
        .InPlace(),
    Saves("ThreeNamesReachedThroughASymbolicLink",
          {"a.z20", "b.z20 = a.z20", "c.z20 = a.z20", "link.z20 -> b.z20"}, "link.z20",
          {"a.z20", "b.z20", "c.z20"})
        .InPlace(),
    Fails("HardLinkedFilePastAFileSizeLimitKeepsItsOldSettings", {"a.z20", "b.z20 = a.z20"}, "a.z20")
        .PastAFileSizeLimit(),
    Saves("FileWithOneNameIsReplaced", {"a.z20", "other.z20"}, "a.z20", {"a.z20"}),

    // Symbolic links: the last name of the chain takes the settings, made where missing.
    Saves("DanglingRelativeLink", {"link.z20 -> new.z20"}, "link.z20", {"new.z20"}),
    Saves("DanglingLinkIntoAFolderBesideItsOwn", {"sub/", "out/", "sub/link.z20 -> ../out/new.z20"},
          "sub/link.z20", {"out/new.z20"}),
    Saves("DanglingAbsoluteLink", {"out/", "link.z20 -> {root}/out/new.z20"}, "link.z20", {"out/new.z20"}),
    Saves("DanglingLinkInALinkedFolder",
          {"real/deep/", "dir -> real/deep", "real/deep/link.z20 -> ../new.z20"}, "dir/link.z20",
          {"real/new.z20"}),
    Saves(
        "ChainOfRelativeAndAbsoluteLinksToAMissingFile",
        {"sub/", "one.z20 -> sub/two.z20", "sub/two.z20 -> ../three.z20", "three.z20 -> {root}/sub/new.z20"},
        "one.z20", {"sub/new.z20"}),
    Saves("ChainOfLinksToAnExistingFile",
          {"sub/", "a.z20", "one.z20 -> sub/two.z20", "sub/two.z20 -> ../a.z20"}, "one.z20", {"a.z20"}),
    Saves("ChainOf40LinksAsManyAsTheKernelFollows", Chain(40, "new.z20"), "chain1.z20", {"new.z20"}),
    Fails("DanglingLinkPastAFileSizeLimit", {"link.z20 -> new.z20"}, "link.z20").PastAFileSizeLimit(),
    Fails("ChainOf41LinksFails", Chain(41, "new.z20"), "chain1.z20"),
    Fails("LinkToItselfFails", {"link.z20 -> link.z20"}, "link.z20"),
    Fails("TwoLinksInALoopFail", {"a.z20 -> b.z20", "b.z20 -> a.z20"}, "a.z20"),
    Fails("DanglingLinkIntoAMissingFolderFails", {"link.z20 -> none/new.z20"}, "link.z20"),
    Fails("LinkToAFolderFails", {"sub/", "link.z20 -> sub"}, "link.z20"),

    // Paths near the system's limit, where a temporary name beside the file would be too long: it
    // needs at least 11 bytes more than the file's own, and up to about 20 (at 4076 bytes either
    // way may be taken).
    Saves("NewFileWithAPathOf4095Bytes", {}, "new.z20", {"new.z20"}).WithAPathOf(kLongestPath),
    Saves("NewFileWithAPathOf4085Bytes", {}, "new.z20", {"new.z20"}).WithAPathOf(kLongestPath - 10),
    Saves("NewFileWithAPathOf4076Bytes", {}, "new.z20", {"new.z20"}).WithAPathOf(kLongestPath - 19),
    Saves("FileWithAPathOf4095Bytes", {"a.z20"}, "a.z20", {"a.z20"}).InPlace().WithAPathOf(kLongestPath),
    Saves("FileWithAPathOf4085Bytes", {"a.z20"}, "a.z20", {"a.z20"}).InPlace().WithAPathOf(kLongestPath - 10),
    Saves("FileWithAPathOf4000BytesIsReplaced", {"a.z20"}, "a.z20", {"a.z20"}).WithAPathOf(4000),
    Saves("DanglingLinkWithAPathOf4095Bytes", {"link.z20 -> new.z20"}, "link.z20", {"new.z20"})
        .WithAPathOf(kLongestPath),
    Fails("NewFileWithAPathOf4095BytesPastAFileSizeLimit", {}, "new.z20")
        .WithAPathOf(kLongestPath)
        .PastAFileSizeLimit(),
    Fails("FileWithAPathOf4095BytesPastAFileSizeLimit", {"a.z20"}, "a.z20")
        .WithAPathOf(kLongestPath)
        .PastAFileSizeLimit(),
    Fails("PathOf4096BytesFails", {}, "new.z20").WithAPathOf(kLongestPath + 1),
};

class SettingsFileNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SettingsFileNames, EveryNameSeesTheSavedSettingsAndNothingElseChanges) {
    const NamesCase& c = GetParam();
    TempFolder folder;
    std::string root = folder.path();
    if (c.pathLength > 0) {
        const auto folders = FoldersForLength(root, c.saveAs, c.pathLength);
        ASSERT_TRUE(folders.has_value());
        root += "/" + folders->substr(0, folders->size() - 1);
        ASSERT_TRUE(std::filesystem::create_directories(root));
    }
    ASSERT_NO_FATAL_FAILURE(MakeTree(root, c.tree));
    const std::string path = root + "/" + c.saveAs;
    if (c.pathLength > 0) {
        ASSERT_EQ(path.size(), c.pathLength);
    }
    const mode_t newFileMode = NewFileMode(folder.path());
    const Tree before = Snapshot(folder.path());

    EEPROM_DATA_V2 settings;
    SetEveryField(settings, 11);
    const auto save = [&] { return settings.SaveToFile(path) ? 1 : 0; };
    const int saved = c.fileSizeLimit ? RunWithFileSizeLimit(*c.fileSizeLimit, save) : save();

    ASSERT_NE(saved, kChildCannotDropPrivileges) << "the file size limit could not be set";
    EXPECT_EQ(saved, c.saved.empty() ? 0 : 1);
    const Tree after = Snapshot(folder.path());
    Tree expected = before;
    const std::string below = root.substr(folder.path().size()); // "" or "/" and the nested folders
    for (const std::string& name : c.saved) {
        const std::string key = below.empty() ? name : below.substr(1) + "/" + name;
        const auto now = after.find(key);
        ASSERT_NE(now, after.end()) << key << " is missing";
        const auto was = before.find(key);
        Entry& e = expected[key];
        if (was == before.end()) {
            e = {'f', {}, newFileMode, 1, now->second.inode};
        } else if (c.inode == Inode::Kept) {
            EXPECT_EQ(now->second.inode, was->second.inode) << key << " is another file now";
        } else {
            EXPECT_NE(now->second.inode, was->second.inode) << key << " was written in place";
            e.inode = now->second.inode;
        }
        e.content = settings.ToXml();
    }
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsFileNames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NamesCase>& info) { return info.param.name; });

} // namespace
