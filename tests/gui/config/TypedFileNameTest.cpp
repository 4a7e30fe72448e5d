// Open and Save As through Qt's own file dialog, the name typed key by key: the file on disk that
// the typed name names is the one written or read, never another file of the dialog's folder.

#include "ConfigPageFixture.h"

#include "res/ConfigPageIds.h"
#include "tests/gui/support/FileDialogUser.h"

#include <fstream>
#include <sstream>
#include <string>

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

} // namespace
