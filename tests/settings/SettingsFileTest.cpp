/*
 * Tests how settings objects save to and load from files on disk. It covers byte-exact output,
 * round trips within and across the two layouts, and behaviour with failures, links, permissions,
 * full disks, long names, pipes and devices. Tests that need files build them in a TempFolder, and
 * most check folder.Names() afterwards so that no temporary or half-written file is left beside
 * the target. Permission and size-limit cases run the call in a child through RunWithoutPrivileges
 * or RunWithFileSizeLimit, read its exit value, and skip when it reports
 * kChildCannotDropPrivileges. Failures compare ImageBytes before and after, so a failed call must
 * leave the object untouched.
 */
#include <string>

#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "ImageTestHelpers.h"
#include "SettingsTestObjects.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"
#include "tests/support/WatchedFifo.h"

#include <chrono>

namespace {

// Concatenates piece times times, and zero times gives an empty string; the result's byte length
// is times multiplied by the byte length of piece.
std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Compares the saved defaults with the stored reference file byte for byte, so any change to
// element order, spacing or line ends in the written text makes this fail.
TEST(SettingsFile, FactoryDefaultFileIsByteExact) {
    TempFolder folder;
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    ASSERT_TRUE(settings.SaveToFile(folder / "default.z20"));
    EXPECT_EQ(ReadFile(folder / "default.z20"), ReadTestData("factory-default-v2.z20"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"default.z20"}); // no temporary file left
}

TEST(SettingsFile, SaveAndLoadWithinAndAcrossLayouts) {
    TempFolder folder;
    // Three seeds give three different sets of field values, each saved and loaded again in both
    // layouts.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        EEPROM_DATA_V1 v1;
        EEPROM_DATA_V2 v2;
        SetEveryField(v1, seed);
        SetEveryField(v2, seed);
        ASSERT_TRUE(v1.SaveToFile(folder / "v1.z20"));
        ASSERT_TRUE(v2.SaveToFile(folder / "v2.z20"));

        EEPROM_DATA_V1 v1Back;
        EEPROM_DATA_V2 v2Back;
        ASSERT_TRUE(v1Back.LoadFromFile(folder / "v1.z20"));
        ASSERT_TRUE(v2Back.LoadFromFile(folder / "v2.z20"));
        // A load into a fresh object must rebuild the image exactly, including list bytes beyond
        // the counts, which SetEveryField leaves at their defaults.
        EXPECT_EQ(ImageBytes(v1Back), ImageBytes(v1));
        EXPECT_EQ(ImageBytes(v2Back), ImageBytes(v2));

        // Across layouts the file gives what the text gives.
        EEPROM_DATA_V1 v1FromV2, v1FromText;
        EEPROM_DATA_V2 v2FromV1, v2FromText;
        // Loading a file written in the other layout must give the same image as FromXml on that
        // layout's text.
        ASSERT_TRUE(v1FromV2.LoadFromFile(folder / "v2.z20"));
        ASSERT_TRUE(v2FromV1.LoadFromFile(folder / "v1.z20"));
        ASSERT_TRUE(v1FromText.FromXml(v2.ToXml()));
        ASSERT_TRUE(v2FromText.FromXml(v1.ToXml()));
        EXPECT_EQ(ImageBytes(v1FromV2), ImageBytes(v1FromText));
        EXPECT_EQ(ImageBytes(v2FromV1), ImageBytes(v2FromText));
        // FSOpMode of control 1, switch 1 must carry over unchanged from the version two object to
        // the version one object loaded from its file.
        EXPECT_EQ(v1FromV2.GetFSOpMode(1, 1), v2.GetFSOpMode(1, 1));
        // The expected 99 is the same for every seed, so this value in a version two object loaded
        // from a version one file does not come from the random field values.
        EXPECT_EQ(v2FromV1.GetFSRangeMax(1, 1), 99);
    }
}

TEST(SettingsFile, SavingReplacesALongerFileCompletelyAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    // A 100000-byte old file checks that saving leaves no tail of the old content: afterwards the
    // file equals the new text exactly.
    WriteFile(path, std::string(100000, 'x'));
    chmod(path.c_str(), 0640);
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    ASSERT_TRUE(settings.SaveToFile(path));
    EXPECT_EQ(ReadFile(path), settings.ToXml());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask 07777 keeps the permission, set-id and sticky bits, so the saved file must have
    // exactly 0640 again.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(SettingsFile, SavingThroughALinkWritesItsTarget) {
    TempFolder folder;
    WriteFile(folder / "real.z20", "old");
    ASSERT_EQ(symlink("real.z20", (folder / "link.z20").c_str()), 0);
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    ASSERT_TRUE(settings.SaveToFile(folder / "link.z20"));
    // The link must still be a link afterwards and its target must hold the new text, so the save
    // writes through the link instead of putting a plain file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.z20"));
    EXPECT_EQ(ReadFile(folder / "real.z20"), settings.ToXml());
}

TEST(SettingsFile, LoadingWindowsAndUnixLineEndsGivesTheSameSettings) {
    TempFolder folder;
    EEPROM_DATA_V2 source;
    SetEveryField(source, 4);
    // Removing every carriage return turns the saved text into Unix line ends, and the object
    // loaded from it must still match the source image.
    std::string unixText;
    for (char ch : source.ToXml())
        if (ch != '\r')
            unixText += ch;
    unixText.pop_back(); // and no line end after the last line
    WriteFile(folder / "unix.z20", unixText);
    EEPROM_DATA_V2 loaded;
    ASSERT_TRUE(loaded.LoadFromFile(folder / "unix.z20"));
    EXPECT_EQ(ImageBytes(loaded), ImageBytes(source));
}

// Every failing load answers false and leaves the object exactly as it was.
TEST(SettingsFile, LoadFailures) {
    TempFolder folder;
    WriteFile(folder / "empty.z20", "");
    // This file is well-formed XML with a different root element, so it must be rejected as not a
    // settings file.
    WriteFile(folder / "other.z20", "<?xml version=\"1.0\"?>\r\n<SETTINGS>\r\n</SETTINGS>\r\n");
    std::filesystem::create_directory(folder / "folder.z20");
    struct Case {
        std::string name;
        std::string path;
    };
    // An empty path and a folder named like a settings file must fail in the same way as a missing
    // file.
    const Case cases[] = {
        {"missing file", folder / "missing.z20"}, {"missing folder", folder / "none/x.z20"},
        {"empty file", folder / "empty.z20"},     {"not a settings file", folder / "other.z20"},
        {"a folder", folder / "folder.z20"},      {"empty path", ""},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // Each case gets a fresh object filled from seed 8, so any partial write by a failed load
        // shows up as a changed image.
        EEPROM_DATA_V2 settings;
        SetEveryField(settings, 8);
        const auto before = ImageBytes(settings);
        EXPECT_FALSE(settings.LoadFromFile(t.path));
        EXPECT_EQ(ImageBytes(settings), before);
    }
}

TEST(SettingsFile, AnUnreadableFileLoadsAsFailure) {
    TempFolder folder;
    const std::string path = folder / "secret.z20";
    EEPROM_DATA_V2 source;
    source.SetDefaults();
    ASSERT_TRUE(source.SaveToFile(path));
    // Mode 0000 leaves the file readable only by root, so the load runs in a child without
    // privileges; the child answers 1 if the load succeeded, 2 if it failed but changed the
    // object, and 0 otherwise.
    chmod(path.c_str(), 0000);
    const int result = RunWithoutPrivileges([&] {
        EEPROM_DATA_V2 settings;
        SetEveryField(settings, 2);
        const auto before = ImageBytes(settings);
        if (settings.LoadFromFile(path))
            return 1;
        return ImageBytes(settings) == before ? 0 : 2;
    });
    // A child that could not drop root privileges cannot show the permission check, so the test
    // skips instead of failing.
    if (result == kChildCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop root privileges here, so file permissions cannot be tested";
    EXPECT_EQ(result, 0);
}

// Every failing save answers false, leaves an existing file as it was and leaves no new file.
TEST(SettingsFile, SaveFailures) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.z20");
    // A file inside folder.z20 keeps the folder non-empty, and reading it afterwards shows the
    // failed save did not touch the folder's content.
    WriteFile(folder / "folder.z20/inside", "kept");
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    const auto before = ImageBytes(settings);
    EXPECT_FALSE(settings.SaveToFile(folder / "none/x.z20"));
    EXPECT_FALSE(settings.SaveToFile(folder / "folder.z20"));
    EXPECT_FALSE(settings.SaveToFile(""));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.z20"));
    EXPECT_EQ(ReadFile(folder / "folder.z20/inside"), "kept");
    // Only folder.z20 may remain: none of the three failed saves may leave a temporary file, and
    // none may create the missing folder none.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"folder.z20"});
    EXPECT_EQ(ImageBytes(settings), before);
}

TEST(SettingsFile, SavingOverADeviceIsRefusedAndLeavesTheDevice) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    EXPECT_FALSE(settings.SaveToFile("/dev/full"));
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    // After the refused save /dev/full must still be a character device, so the save did not put a
    // regular file in its place.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(SettingsFile, AFolderWithoutWritePermissionGetsNothing) {
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    WriteFile(path, "old settings");
    // Mode 0555 forbids creating or renaming files in the folder for a user without privileges;
    // the child tries both replacing the existing file and creating a new one, and answers 1 if
    // either succeeds.
    chmod(folder.path().c_str(), 0555);
    const int result = RunWithoutPrivileges([&] {
        EEPROM_DATA_V2 settings;
        settings.SetDefaults();
        return settings.SaveToFile(path) || settings.SaveToFile(folder / "new.z20") ? 1 : 0;
    });
    // Write permission is restored before any skip or expectation, so that the folder and its
    // contents can be removed whatever the result.
    chmod(folder.path().c_str(), 0755);
    if (result == kChildCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop root privileges here, so folder permissions cannot be tested";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), "old settings");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
}

// A read-only file in a folder the user may write: it cannot be opened for writing, so it is
// not replaced either.
TEST(SettingsFile, AReadOnlyFileIsNotReplaced) {
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    WriteFile(path, "old settings");
    chmod(path.c_str(), 0444);
    // The folder is opened to everyone, so only the file's mode 0444 stands in the way; the
    // expectations then show the save does not fall back to putting a new file there.
    chmod(folder.path().c_str(), 0777);
    const int result = RunWithoutPrivileges([&] {
        EEPROM_DATA_V2 settings;
        settings.SetDefaults();
        return settings.SaveToFile(path) ? 1 : 0;
    });
    chmod(folder.path().c_str(), 0755);
    if (result == kChildCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop root privileges here, so file permissions cannot be tested";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), "old settings");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
}

// A disk that fills up part way: the write of the new text fails after some bytes.
TEST(SettingsFile, AFullDiskLeavesTheOldFileAndNoHalfWrittenOne) {
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    // 300 bytes fits under the child's 1000-byte size limit, while the new text has to pass that
    // limit for the write to fail.
    const std::string old(300, 'o');
    WriteFile(path, old);
    const int result = RunWithFileSizeLimit(1000, [&] {
        EEPROM_DATA_V2 settings;
        settings.SetDefaults();
        // Raising the on-list count of control 0, switch 0 to 11 lengthens the saved text.
        settings.SetOnCount(0, 0, 11);
        return settings.SaveToFile(path) ? 1 : 0;
    });
    // Here kChildCannotDropPrivileges means the size limit could not be set, and that fails the
    // test instead of skipping it.
    ASSERT_NE(result, kChildCannotDropPrivileges) << "the file size limit could not be set";
    EXPECT_EQ(result, 0);
    // The old 300 bytes must be intact, and no partly written file may remain beside them.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
}

// Every name the folder takes saves and loads, new or replaced, however close it comes to the
// folder's limit of 255 bytes: the temporary file beside it needs no longer name.
TEST(SettingsFile, NamesUpToTheFoldersLimitSaveAndLoad) {
    struct Case {
        const char* name;
        std::string fileName;
    };
    // Byte lengths: 232 + 4 = 236, 246 + 4 = 250 and 251 + 4 = 255; U+8A2D takes three bytes in
    // UTF-8, so 83 × 3 + 4 = 253, and U+00E9 takes two, so 125 × 2 + 4 = 254.
    const Case cases[] = {
        {"236 bytes", std::string(232, 'n') + ".z20"},
        {"250 bytes", std::string(246, 'n') + ".z20"},
        {"255 bytes", std::string(251, 'n') + ".z20"},
        {"83 Japanese characters, 253 bytes", Repeated("\u8a2d", 83) + ".z20"},
        {"125 two-byte letters, 254 bytes", Repeated("\u00e9", 125) + ".z20"},
    };
    for (const Case& c : cases) {
        // Each name is tried as a new file and as a replacement for an existing one, each in a
        // fresh folder so that Names() lists only the target.
        for (const bool replacing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replacing ? ", replacing a file" : ", a new file"));
            TempFolder folder;
            const std::string path = folder / c.fileName;
            if (replacing)
                WriteFile(path, "old settings");
            EEPROM_DATA_V2 settings;
            SetEveryField(settings, 6);
            ASSERT_TRUE(settings.SaveToFile(path));
            EXPECT_EQ(ReadFile(path), settings.ToXml());
            EXPECT_EQ(folder.Names(), std::vector<std::string>{c.fileName});
            EEPROM_DATA_V2 loaded;
            ASSERT_TRUE(loaded.LoadFromFile(path));
            EXPECT_EQ(ImageBytes(loaded), ImageBytes(settings));
        }
    }
}

// Where the folder refuses a new file beside this one, or refuses replacing it, a file the user may
// write still takes the settings: written in place, it keeps its permissions and owner, and the
// folder gets nothing else.
TEST(SettingsFile, AWritableFileThatCannotBeReplacedIsWrittenInPlace) {
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        bool fileOfTheUser; // else it stays root's (only root can give it away)
    };
    // In the first case the folder forbids a new file but the user owns the writable file; in the
    // second, the sticky bit stops the user replacing root's file while mode 0666 still lets them
    // write it.
    const Case cases[] = {
        {"folder without write permission", 0555, 0640, true},
        {"sticky folder, another user's file", 01777, 0666, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "settings.z20";
        WriteFile(path, "old settings");
        // Running as root, the file is handed to kNobody so that the unprivileged child owns it;
        // otherwise the test user already owns it.
        if (c.fileOfTheUser && geteuid() == 0) {
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobodyGroup), 0);
        }
        chmod(path.c_str(), c.fileMode);
        chmod(folder.path().c_str(), c.folderMode);
        // The owner and group recorded here must be unchanged after the in-place write.
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        EEPROM_DATA_V2 settings;
        SetEveryField(settings, 7);

        // This child answers 0 on a successful save, the reverse of the children in the other
        // tests.
        const int result = RunWithoutPrivileges([&] { return settings.SaveToFile(path) ? 0 : 1; });

        chmod(folder.path().c_str(), 0755);
        if (result == kChildCannotDropPrivileges)
            GTEST_SKIP() << "cannot drop root privileges here, so permissions cannot be tested";
        EXPECT_EQ(result, 0) << "the save failed";
        EXPECT_EQ(ReadFile(path), settings.ToXml());
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        // The file must keep the mode set above, so the in-place write neither replaced the file
        // nor changed its permissions.
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
    }
}

// Written in place, the file holds the old settings again when the new ones do not fit.
TEST(SettingsFile, AFullDiskDuringAnInPlaceWriteLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    const std::string old(300, 'o');
    WriteFile(path, old);
    // As root, the file goes to kNobody so that the child, after dropping privileges, may write it
    // in place.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobodyGroup), 0);
    }
    chmod(folder.path().c_str(), 0555);
    // The size limit is set for the child and privileges are dropped inside it, so one child has
    // both; the folder's mode 0555 rules out a new file beside the target.
    const int result = RunWithFileSizeLimit(1000, [&] {
        if (!DropPrivileges())
            return kChildCannotDropPrivileges;
        EEPROM_DATA_V2 settings;
        settings.SetDefaults();
        return settings.SaveToFile(path) ? 1 : 0;
    });
    chmod(folder.path().c_str(), 0755);
    if (result == kChildCannotDropPrivileges)
        GTEST_SKIP() << "cannot drop root privileges here, so folder permissions cannot be tested";
    EXPECT_EQ(result, 0);
    // The content must again be the old 300 bytes, so a failed in-place write puts the old content
    // back.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"settings.z20"});
}

// Only root can give a file away, so only root can see that a replaced file keeps its owner.
TEST(SettingsFile, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another user to replace";
    TempFolder folder;
    const std::string path = folder / "settings.z20";
    WriteFile(path, "old settings");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobodyGroup), 0);
    // The owner kNobody and mode 0604 differ from what root's own new file would get, so finding
    // them after the save shows the save carried them over.
    chmod(path.c_str(), 0604);
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    ASSERT_TRUE(settings.SaveToFile(path));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobodyGroup);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadFile(path), settings.ToXml());
}

// A pipe or a device is no settings file: loading one neither waits for a writer nor reads without
// end, saving leaves it alone, and the object stays as it was.
TEST(SettingsFile, PipesAndDevicesAreNoSettingsFiles) {
    using namespace std::chrono_literals;
    TempFolder folder;
    // WatchedFifo makes a named pipe and watches it for up to 5 seconds; Stop below tells whether
    // a load blocked on it.
    testsupport::WatchedFifo fifo(folder / "pipe.z20", 5s);
    ASSERT_TRUE(fifo.Made());
    // /dev/zero never ends and /dev/null gives no bytes, so neither holds settings, and each load
    // must fail without changing the object.
    for (const std::string& path : {fifo.Path(), std::string("/dev/zero"), std::string("/dev/null")}) {
        SCOPED_TRACE(path);
        EEPROM_DATA_V2 settings;
        SetEveryField(settings, 9);
        const auto before = ImageBytes(settings);
        EXPECT_FALSE(settings.LoadFromFile(path));
        EXPECT_EQ(ImageBytes(settings), before);
    }
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    EXPECT_FALSE(settings.SaveToFile(fifo.Path()));
    EXPECT_FALSE(fifo.Stop()) << "loading waited on the pipe until something wrote to it";
    // The failed save must leave the pipe a pipe, not replaced by a regular file.
    EXPECT_TRUE(fifo.StillAPipe());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"pipe.z20"});
}

TEST(SettingsFile, ARelativePathIsSavedInTheCurrentFolder) {
    TempFolder folder;
    // chdir runs in a child so that the test process keeps its own current folder; the save runs
    // only if chdir succeeded.
    const int result = RunInChild([&] {
        EEPROM_DATA_V2 settings;
        settings.SetDefaults();
        return chdir(folder.path().c_str()) == 0 && settings.SaveToFile("relative.z20") ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    // The file must land in folder and match the reference file of the defaults.
    EXPECT_EQ(ReadFile(folder / "relative.z20"), ReadTestData("factory-default-v2.z20"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"relative.z20"});
}

TEST(SettingsFile, SavingDoesNotChangeTheObject) {
    TempFolder folder;
    EEPROM_DATA_V1 settings; // all zero, no markers: saving must not add them
    settings.SetOnCount(0, 0, 30);
    const auto before = ImageBytes(settings);
    ASSERT_TRUE(settings.SaveToFile(folder / "v1.z20"));
    // Only the on count was set before saving, and the unchanged image shows saving wrote nothing
    // back into the object.
    EXPECT_EQ(ImageBytes(settings), before);
}

} // namespace
