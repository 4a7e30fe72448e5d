// Open and Save As through Qt's own file dialog, the name typed key by key: the file on disk that
// the typed name names is the one written or read, never another file of the dialog's folder.

#include "ConfigPageFixture.h"

#include "res/ConfigPageIds.h"
#include "tests/gui/support/FileDialogUser.h"

#include <QFile>
#include <QFileDialog>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

using namespace configtest;
using namespace res::config;

namespace {

std::string Bytes(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string SettingsWithMode(uint8_t mode) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetZerbMode(mode);
    settings.BuildSwitchMessages();
    return settings.ToXml();
}

// What a file holds, in brief: its size and its mode line.
std::string Summary(const std::string& bytes) {
    const std::size_t mode = bytes.find("<ZerbMode>");
    return std::to_string(bytes.size()) + " bytes" +
           (mode == std::string::npos ? std::string() : ", " + bytes.substr(mode, 21));
}

void Write(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

class TypedFileName : public ConfigPageFixture {
protected:
    void SetUp() override {
        ShowOffline();
        // Qt's own dialog, opening in the folder of the files.
        ui::setFileDialogService(nullptr);
        m_profile.WriteProfileString("Settings", "z20dir", m_dir.path() + "/");
    }
};

TEST_F(TypedFileName, SaveAsWritesTheTypedNameWithQuotes) {
    struct Case {
        QString typed;
        QString saved;    // in the folder
        QString existing; // the quoted word's file, there before
    };
    const Case cases[] = {
        {m_dir.filePath(R"(my "live" set.z20)"), R"(my "live" set.z20)", "live.z20"},
        {R"(it's "quoted")", R"(it's "quoted".z20)", "quoted.z20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Write(m_dir.filePath(c.existing), SettingsWithMode(3));
        ui::testing::chooseComboEntry(m_page, IDC_MODE, 2);

        FileDialogUser user(FileDialogUser::Way::Type, c.typed);
        user.BeforeTaking([](QFileDialog& dialog) {
            ui::testing::saveShotIfAsked(&dialog, QStringLiteral("save-as-typed-name-with-quotes"));
        });
        ui::testing::mouseClick(m_page, IDC_SAVEAS);

        ASSERT_TRUE(user.acted()) << "no file dialog showed";
        const std::string saved = Bytes(m_dir.filePath(c.saved));
        EXPECT_TRUE(saved == SettingsWithMode(2)) << "the typed name holds " << Summary(saved);
        const std::string other = Bytes(m_dir.filePath(c.existing));
        EXPECT_TRUE(other == SettingsWithMode(3)) << "the other file now holds " << Summary(other);
        EXPECT_EQ(m_host.GetWindowText().toStdString(), (c.saved + " - " + kMainCaption).toStdString());
        EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
    }
}

TEST_F(TypedFileName, OpenReadsTheTypedNameWithQuotes) {
    Write(m_dir.filePath("live.z20"), SettingsWithMode(1));
    Write(m_dir.filePath(R"(my "live" set.z20)"), SettingsWithMode(3));

    FileDialogUser user(FileDialogUser::Way::Type, R"(my "live" set.z20)");
    ui::testing::mouseClick(m_page, IDC_OPEN);

    ASSERT_TRUE(user.acted()) << "no file dialog showed";
    EXPECT_EQ(Selection(m_page, IDC_MODE), 3);
    EXPECT_EQ(m_host.GetWindowText().toStdString(), (R"(my "live" set.z20 - )" + kMainCaption).toStdString());
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
}

// Qt's dialog neither lists nor hands back a name that is not UTF-8: the name a person types to
// mean it (café.z20) is a name of its own, and the file of the other bytes stays as it is.
TEST_F(TypedFileName, ANameThatIsNotUtf8IsNeverTakenForTheTypedOne) {
    const std::string latin1 = m_dir.path().toStdString() + "/caf\xe9.z20"; // é as one byte
    std::ofstream(latin1, std::ios::binary) << SettingsWithMode(3);
    const QString typed = QStringLiteral("caf\u00e9.z20");

    {
        FileDialogUser user(FileDialogUser::Way::Type, typed);
        ui::testing::mouseClick(m_page, IDC_OPEN);
        ASSERT_TRUE(user.acted()) << "no file dialog showed";
        EXPECT_EQ(m_boxes.texts(), std::vector<QString>{"Read file failed"});
    }
    m_boxes.clear();
    ui::testing::chooseComboEntry(m_page, IDC_MODE, 2);
    {
        FileDialogUser user(FileDialogUser::Way::Type, typed);
        ui::testing::mouseClick(m_page, IDC_SAVEAS);
        ASSERT_TRUE(user.acted()) << "no file dialog showed";
    }

    const std::string saved = Bytes(m_dir.filePath(typed));
    EXPECT_TRUE(saved == SettingsWithMode(2)) << "the typed name holds " << Summary(saved);
    std::ifstream file(latin1, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == SettingsWithMode(3)) << "the other file now holds " << Summary(kept);
    EXPECT_EQ(m_boxes.texts(), std::vector<QString>{});
    ::unlink(latin1.c_str()); // Qt's temporary folder cannot see it to remove it
}

} // namespace
