#pragma once

#include "tests/gui/config/ConfigPageFixture.h"

#include "app/CZERB20Dlg.h"
#include "link/CMIDICommunicator.h"

#include <gtest/gtest.h>

namespace configtest {

// The real main dialog, shown as the program's main window, with the globals as at start-up
// (firmware 2.0, on-line) and scripted message boxes. TestBase is ::testing::Test or a
// ::testing::TestWithParam.
template <class TestBase = ::testing::Test>
class MainDialogFixture : public TestBase {
protected:
    void SetUp() override {
        ResetGlobals(2, 0, false);
        ui::setMainWindow(&m_dialog);
        ASSERT_TRUE(m_dialog.Create());
        m_dialog.ShowWindow(true);
    }

    void TearDown() override {
        m_dialog.DestroyWindow();
        g_communicator.Close();
        ui::setMainWindow(nullptr);
        theApp = CZERB20App();
    }

    ui::testing::ScriptedMessageBoxes m_boxes;
    CZERB20Dlg m_dialog;
};

} // namespace configtest
