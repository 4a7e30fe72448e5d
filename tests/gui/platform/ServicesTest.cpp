#include "platform/ui/Ui.h"
#include "tests/gui/support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, CaptionIsTheApplicationNameAndIconsFollowTheButtons) {
    ui::setApplicationName("ZERB-20 Assistant");
    // The script holds one answer: the Yes/No box takes it, and the later boxes get IDOK for an
    // OK-only box and IDCANCEL for OK/Cancel.
    ui::testing::ScriptedMessageBoxes boxes{ui::IDYES};
    EXPECT_EQ(ui::messageBox("Sure?", ui::Buttons::YesNo), ui::IDYES);
    EXPECT_EQ(ui::messageBox("Failed"), ui::IDOK);
    EXPECT_EQ(ui::messageBox("Go on?", ui::Buttons::OkCancel), ui::IDCANCEL);
    EXPECT_EQ(ui::messageBox("Done", ui::Buttons::Ok, ui::Icon::Information), ui::IDOK);
    ASSERT_EQ(boxes.requests().size(), 4u);
    EXPECT_EQ(boxes.requests()[0].caption, "ZERB-20 Assistant");
    // Icons not given follow the buttons: Question for Yes/No and OK/Cancel, Exclamation for a
    // plain OK; an explicit Information icon is kept.
    EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Question);
    EXPECT_EQ(boxes.requests()[1].icon, ui::Icon::Exclamation);
    EXPECT_EQ(boxes.requests()[2].icon, ui::Icon::Question);
    EXPECT_EQ(boxes.requests()[3].icon, ui::Icon::Information);
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{"Sure?", "Failed", "Go on?", "Done"}));
}

// While the inner script lives it answers instead of the outer one; once it is gone the outer
// answers again, and only the box it answered shows in its requests.
TEST(MessageBox, ScriptsNestAndRestore) {
    ui::testing::ScriptedMessageBoxes outer{ui::IDNO};
    {
        ui::testing::ScriptedMessageBoxes inner{ui::IDYES};
        EXPECT_EQ(ui::messageBox("a", ui::Buttons::YesNo), ui::IDYES);
    }
    EXPECT_EQ(ui::messageBox("b", ui::Buttons::YesNo), ui::IDNO);
    EXPECT_EQ(outer.requests().size(), 1u);
}

TEST(FileDialog, OldFiltersBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* expected;
    };
    // Filters come as name|pattern pairs ending in "||"; semicolons inside a pattern become spaces
    // and pairs are joined by ";;", so "A|*.a;*.b|B|*.c||" gives "A (*.a *.b);;B (*.c)".
    for (const Case& c : {Case{"ZERB-20 Settings (.z20)|*.z20||", "ZERB-20 Settings (.z20) (*.z20)"},
                          Case{"(*.hex)|*.hex||", "(*.hex) (*.hex)"},
                          Case{"A|*.a;*.b|B|*.c||", "A (*.a *.b);;B (*.c)"}, Case{"", ""}})
        EXPECT_EQ(ui::qtNameFilters(c.filter), c.expected) << c.filter;
    EXPECT_EQ(ui::defaultSuffix("*.z20"), "z20");
    EXPECT_EQ(ui::defaultSuffix("z20"), "z20");
    // A wildcard extension has no suffix to add.
    EXPECT_EQ(ui::defaultSuffix("*.*"), "");
}

TEST(FileDialog, ScriptAnswersInOrderAndCancels) {
    ui::testing::ScriptedFileDialogs files{QString("/tmp/a.z20"), std::nullopt};
    EXPECT_EQ(ui::fileDialog({.open = true, .defaultExt = "*.z20"}), std::optional<QString>("/tmp/a.z20"));
    EXPECT_EQ(ui::fileDialog({.open = false}), std::nullopt);
    // The script had two answers, so the third dialog finds it empty, yields nullopt and is still
    // recorded.
    EXPECT_EQ(ui::fileDialog({}), std::nullopt);
    ASSERT_EQ(files.requests().size(), 3u);
    EXPECT_EQ(files.requests()[0].defaultExt, "*.z20");
    EXPECT_FALSE(files.requests()[1].open);
}

TEST(ProfileStore, ReplaceableStoreKeepsStringsBySectionAndEntry) {
    // The store stands in for ui::profileStore() while it lives, so the calls below never touch a
    // real profile.
    ui::testing::MemoryProfileStore store;
    EXPECT_EQ(ui::profileStore().GetProfileString("Settings", "z20dir", "none"), "none");
    EXPECT_TRUE(ui::profileStore().WriteProfileString("Settings", "z20dir", "/home/me/"));
    EXPECT_EQ(ui::profileStore().GetProfileString("Settings", "z20dir"), "/home/me/");
    // The value is kept per section and entry, so the same entry under another section is missing
    // and the default default is an empty string.
    EXPECT_EQ(ui::profileStore().GetProfileString("Other", "z20dir"), "");
}

} // namespace
