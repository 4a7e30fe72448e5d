/*
 * Checks that GetMainDialog returns the ui main window only while that window is also a
 * CMainDialogBase. It is null with no main window, the fake dialog once that is set, and null
 * again for a plain ui::Dialog.
 */
#include "appstate/CMainDialogBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

namespace {

const ui::DialogTemplate& emptyTemplate() {
    static const ui::DialogTemplate t{.id = 1, .caption = "Main", .cx = 10, .cy = 10};
    return t;
}

// Derives from both bases so the main window can be seen as a CMainDialogBase. OnConnect only
// counts its calls.
class FakeMainDialog : public ui::Dialog, public CMainDialogBase {
public:
    FakeMainDialog() : ui::Dialog(emptyTemplate()) {}
    void OnConnect() override { ++connects; }
    int connects = 0;
};

TEST(MainDialogAccess, TheFirmwarePageReachesTheMainDialogThroughTheMainWindow) {
    EXPECT_EQ(GetMainDialog(), nullptr);
    FakeMainDialog main;
    main.m_blMajor = 1;
    main.m_blMinor = 2;
    ui::setMainWindow(&main);
    ASSERT_EQ(GetMainDialog(), &main);
    EXPECT_EQ(GetMainDialog()->m_blMajor, 1);
    EXPECT_EQ(GetMainDialog()->m_blMinor, 2);
    GetMainDialog()->OnConnect();
    EXPECT_EQ(main.connects, 1);

    ui::Dialog other(emptyTemplate());
    ui::setMainWindow(&other);
    EXPECT_EQ(GetMainDialog(), nullptr) << "a main window that is no main dialog";
    // Clears the global main window so later tests start without one.
    ui::setMainWindow(nullptr);
}

} // namespace
