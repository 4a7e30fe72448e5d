// Qt's own file dialog as the program runs it, answered with typed keys: the name a person types
// is the name the dialog hands back, whatever characters it holds.

#include "platform/ui/FileDialog.h"
#include "tests/gui/support/FileDialogUser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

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
    return {.open = false, .defaultExt = "*.z20", .filter = kSettingsFilter, .overwritePrompt = overwritePrompt};
}
ui::FileDialogRequest Open() {
    return {.open = true, .defaultExt = "*.z20", .filter = kSettingsFilter};
}
ui::FileDialogRequest Browse() {
    return {.open = true, .defaultExt = "*.*", .filter = kHexFilter, .fileMustExist = true};
}

// Each folder also holds a file named as the quoted word, which Qt's list reading of the text picks.
const TypedNameCase kTypedNames[] = {
    {"SaveAsAPathWithQuotes", Save(), {"live.z20"}, R"(<folder>/my "live" set.z20)", {},
     R"(my "live" set.z20)", {}},
    {"SaveAsANameWithQuotesGetsTheSuffix", Save(), {"quoted.z20"}, R"(it's "quoted")", {},
     R"(it's "quoted".z20)", {}},
    {"SaveAsANameInQuotes", Save(), {"live.z20"}, R"("live" take 2)", {}, R"("live" take 2.z20)", {}},
    {"SaveAsANameOfOneQuote", Save(), {}, R"(")", {}, R"(".z20)", {}},
    {"OpenANameWithQuotes", Open(), {"live.z20", R"(my "live" set.z20)"}, R"(my "live" set.z20)", {},
     R"(my "live" set.z20)", {}},
    {"BrowseToAnExistingNameWithQuotes", Browse(), {"3.00", R"(fw "3.00".hex)"}, R"(fw "3.00".hex)", {},
     R"(fw "3.00".hex)", {}},
    {"BrowseToANameWhoseQuotedWordNamesNoFile", Browse(), {R"(fw "new".hex)"}, R"(fw "new".hex)", {},
     R"(fw "new".hex)", {}},
    {"BrowseToAMissingNameWithQuotes", Browse(), {"3.00"}, R"(fw "3.00".hex)", {}, std::nullopt,
     {"fw \"3.00\".hex\nFile not found.\nPlease verify the correct file name was given."}},
    {"ReplacingANameWithQuotesIsAskedYes", Save(true), {"live.z20", R"(my "live" set.z20)"},
     R"(my "live" set.z20)", {"Yes"}, R"(my "live" set.z20)",
     {"my \"live\" set.z20 already exists.\nDo you want to replace it?"}},
    {"ReplacingANameWithQuotesIsAskedNo", Save(true), {"live.z20", R"(my "live" set.z20)"},
     R"(my "live" set.z20)", {"No"}, std::nullopt,
     {"my \"live\" set.z20 already exists.\nDo you want to replace it?"}},
    {"ANewNameWithQuotesIsNotAsked", Save(true), {"live.z20"}, R"(my "live" set.z20)", {},
     R"(my "live" set.z20)", {}},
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
    EXPECT_EQ(user.marked().join("|").toStdString(), "") << "marked in the folder list";
}

INSTANTIATE_TEST_SUITE_P(QtFileDialog, TypedNames, ::testing::ValuesIn(kTypedNames),
                         [](const ::testing::TestParamInfo<TypedNameCase>& info) { return info.param.name; });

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
