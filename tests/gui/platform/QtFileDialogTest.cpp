// Qt's own file dialog as the program runs it, answered with typed keys and mouse clicks: the name
// a person types is the name the dialog hands back, whatever characters it holds, and a name the
// dialog cannot hand back (not UTF-8) is refused rather than exchanged for another.

#include "platform/ui/FileDialog.h"
#include "tests/gui/support/FileDialogUser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <optional>
#include <ostream>
#include <vector>

namespace {

const QString kSettingsFilter = QStringLiteral("ZERB-20 Settings (.z20)|*.z20||");
const QString kHexFilter = QStringLiteral("(*.hex)|*.hex||");

struct TypedNameCase {
    const char* name;
    ui::FileDialogRequest request; // its folder is the test's own
    std::vector<QString> files;    // already in the folder
    QString typed;                 // "<folder>/" stands for the folder
    QStringList answers;           // to the dialog's questions, by button text
    std::optional<QString> chosen; // the name in the folder handed back; nothing: cancelled
    std::vector<QString> messages; // the dialog's questions and refusals
};

void PrintTo(const TypedNameCase& c, std::ostream* out) {
    *out << c.name;
}

ui::FileDialogRequest Save(bool overwritePrompt = false) {
    return {
        .open = false, .defaultExt = "*.z20", .filter = kSettingsFilter, .overwritePrompt = overwritePrompt};
}
ui::FileDialogRequest Open() {
    return {.open = true, .defaultExt = "*.z20", .filter = kSettingsFilter};
}
ui::FileDialogRequest Browse() {
    return {.open = true, .defaultExt = "*.*", .filter = kHexFilter, .fileMustExist = true};
}

// Each folder also holds a file named as the quoted word, which Qt's list reading of the text picks.
const TypedNameCase kTypedNames[] = {
    {"SaveAsAPathWithQuotes",
     Save(),
     {"live.z20"},
     R"(<folder>/my "live" set.z20)",
     {},
     R"(my "live" set.z20)",
     {}},
    {"SaveAsANameWithQuotesGetsTheSuffix",
     Save(),
     {"quoted.z20"},
     R"(it's "quoted")",
     {},
     R"(it's "quoted".z20)",
     {}},
    {"SaveAsANameInQuotes", Save(), {"live.z20"}, R"("live" take 2)", {}, R"("live" take 2.z20)", {}},
    {"SaveAsANameOfOneQuote", Save(), {}, R"(")", {}, R"(".z20)", {}},
    {"OpenANameWithQuotes",
     Open(),
     {"live.z20", R"(my "live" set.z20)"},
     R"(my "live" set.z20)",
     {},
     R"(my "live" set.z20)",
     {}},
    {"BrowseToAnExistingNameWithQuotes",
     Browse(),
     {"3.00", R"(fw "3.00".hex)"},
     R"(fw "3.00".hex)",
     {},
     R"(fw "3.00".hex)",
     {}},
    {"BrowseToANameWhoseQuotedWordNamesNoFile",
     Browse(),
     {R"(fw "new".hex)"},
     R"(fw "new".hex)",
     {},
     R"(fw "new".hex)",
     {}},
    {"BrowseToAMissingNameWithQuotes",
     Browse(),
     {"3.00"},
     R"(fw "3.00".hex)",
     {},
     std::nullopt,
     {"fw \"3.00\".hex\nFile not found.\nPlease verify the correct file name was given."}},
    {"ReplacingANameWithQuotesIsAskedYes",
     Save(true),
     {"live.z20", R"(my "live" set.z20)"},
     R"(my "live" set.z20)",
     {"Yes"},
     R"(my "live" set.z20)",
     {"my \"live\" set.z20 already exists.\nDo you want to replace it?"}},
    {"ReplacingANameWithQuotesIsAskedNo",
     Save(true),
     {"live.z20", R"(my "live" set.z20)"},
     R"(my "live" set.z20)",
     {"No"},
     std::nullopt,
     {"my \"live\" set.z20 already exists.\nDo you want to replace it?"}},
    {"ANewNameWithQuotesIsNotAsked",
     Save(true),
     {"live.z20"},
     R"(my "live" set.z20)",
     {},
     R"(my "live" set.z20)",
     {}},
};

class TypedNames : public ::testing::TestWithParam<TypedNameCase> {};

TEST_P(TypedNames, AreHandedBackAsTyped) {
    const TypedNameCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : c.files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(name);
    }
    ui::FileDialogRequest request = c.request;
    request.initialDir = folder.path();
    QString typed = c.typed;
    typed.replace(QStringLiteral("<folder>"), folder.path());

    FileDialogUser user(FileDialogUser::Way::Type, typed, c.answers);
    const std::optional<QString> chosen = ui::fileDialog(request);

    ASSERT_TRUE(user.acted()) << "no file dialog showed";
    EXPECT_EQ(chosen.value_or("(cancelled)").toStdString(),
              c.chosen ? folder.filePath(*c.chosen).toStdString() : "(cancelled)");
    EXPECT_EQ(user.messages().join("|").toStdString(),
              QStringList(c.messages.begin(), c.messages.end()).join("|").toStdString());
    // Qt's list reading marks the quoted word's file in the folder list, as if it were the one.
    for (const QString& marked : user.marked())
        EXPECT_EQ(marked.toStdString(), QFileInfo(typed).fileName().toStdString())
            << "marked in the folder list";
}

INSTANTIATE_TEST_SUITE_P(QtFileDialog, TypedNames, ::testing::ValuesIn(kTypedNames),
                         [](const ::testing::TestParamInfo<TypedNameCase>& info) { return info.param.name; });

// A click on an entry puts its name into the name field, and takes it with the button.
TEST(QtFileDialog, AClickedNameWithQuotesIsHandedBackAndStaysMarked) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral(R"(my "live" set.z20)");
    for (const QString& file : {QStringLiteral("live.z20"), name}) {
        QFile made(folder.filePath(file));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    ui::FileDialogRequest request = Open();
    request.initialDir = folder.path();

    FileDialogUser user(FileDialogUser::Way::ClickEntry, name);
    const std::optional<QString> chosen = ui::fileDialog(request);

    ASSERT_TRUE(user.acted()) << "the entry was not clicked";
    EXPECT_EQ(user.marked().join("|").toStdString(), name.toStdString());
    EXPECT_EQ(chosen.value_or("(cancelled)").toStdString(), folder.filePath(name).toStdString());
}

// Qt enables its Open button only where its list reading names a file that exists.
TEST(QtFileDialog, TheOpenButtonTakesATypedNameWithQuotes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral(R"(fw "new".hex)");
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ui::FileDialogRequest request = Browse();
    request.initialDir = folder.path();

    FileDialogUser user(FileDialogUser::Way::TypeThenClick, name);
    const std::optional<QString> chosen = ui::fileDialog(request);

    ASSERT_TRUE(user.acted()) << "no file dialog showed";
    EXPECT_FALSE(user.stayedOpen());
    EXPECT_EQ(chosen.value_or("(cancelled)").toStdString(), folder.filePath(name).toStdString());
}

} // namespace

namespace {

// A folder of its own whose files may have names that Qt does not see (QTemporaryDir would leave
// them behind).
class ByteNamedFiles {
public:
    ByteNamedFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zerb-names-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ByteNamedFiles() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ByteNamedFiles(const ByteNamedFiles&) = delete;
    ByteNamedFiles& operator=(const ByteNamedFiles&) = delete;

    bool isValid() const { return !m_path.empty(); }
    QString path() const { return QString::fromStdString(m_path); }
    QString filePath(const QString& name) const { return path() + "/" + name; }
    // A file made by its bytes, as another program or another system's file system leaves it.
    bool Make(const std::string& name) const {
        const int fd = ::open((m_path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    std::string m_path;
};

// Qt lists a folder's names as UTF-8 text and leaves out those that are not: its dialog cannot hand
// such a name back, and offers nothing in its place.
TEST(QtFileDialog, NamesThatAreNotUtf8AreNotOffered) {
    struct Case {
        const char* what;
        ui::FileDialogRequest request;
        std::string latin1; // é as one byte
        QString plain;
    };
    for (const Case& c : {Case{"Open", Open(), "caf\xe9.z20", "plain.z20"},
                          Case{"Save As", Save(), "caf\xe9.z20", "plain.z20"},
                          Case{"Browse", Browse(), "ZERB-20_V3.00_caf\xe9.hex", "plain.hex"}}) {
        SCOPED_TRACE(c.what);
        ByteNamedFiles folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.Make(c.latin1));
        ASSERT_TRUE(folder.Make(c.plain.toStdString()));
        ui::FileDialogRequest request = c.request;
        request.initialDir = folder.path();

        FileDialogUser user(FileDialogUser::Way::LookAtEntries, c.plain);
        const std::optional<QString> chosen = ui::fileDialog(request);

        ASSERT_TRUE(user.acted()) << "the folder list did not show " << c.plain.toStdString();
        EXPECT_EQ(user.listed().join("|").toStdString(), c.plain.toStdString());
        EXPECT_FALSE(chosen.has_value());
    }
}

// A name that holds the replacement character as UTF-8 text is a name like any other.
TEST(QtFileDialog, ANameWithAReplacementCharacterOfItsOwnIsHandedBack) {
    ByteNamedFiles folder;
    ASSERT_TRUE(folder.isValid());
    const QString name = QStringLiteral("caf\uFFFD.z20");
    ASSERT_TRUE(folder.Make("caf\xe9.z20"));
    ASSERT_TRUE(folder.Make(name.toStdString()));
    ui::FileDialogRequest request = Open();
    request.initialDir = folder.path();

    FileDialogUser user(FileDialogUser::Way::ClickEntry, name);
    const std::optional<QString> chosen = ui::fileDialog(request);

    ASSERT_TRUE(user.acted()) << "the entry was not clicked";
    EXPECT_EQ(user.listed().join("|").toStdString(), name.toStdString());
    EXPECT_EQ(chosen.value_or("(cancelled)").toStdString(), folder.filePath(name).toStdString());
}

} // namespace
