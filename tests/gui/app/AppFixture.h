#pragma once

#include "app/CDlgConnect.h"
#include "app/CZERB20Dlg.h"
#include "appstate/CZERB20App.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/Application.h"
#include "tests/gui/support/UiTesting.h"

#include <QWidget>

#include <gtest/gtest.h>

// Every test starts from the program's start state: versions 2.0, on-line, link closed; message
// boxes and the profile are scripted, so nothing blocks.
struct AppFixture : ::testing::Test {
    ui::testing::ScriptedMessageBoxes boxes;
    ui::testing::MemoryProfileStore profile;

    void SetUp() override {
        theApp = CZERB20App();
        ui::setApplicationName(QStringLiteral("ZERB20"));
    }

    void TearDown() override {
        g_communicator.Close();
        ui::setMainWindow(nullptr);
        theApp = CZERB20App();
        CDlgConnect::s_devicePollMilliseconds = 1000;
    }
};

// The main dialog shown as the program shows it, as the application's main window.
struct MainDialogFixture : AppFixture {
    CZERB20Dlg dialog;

    void SetUp() override {
        AppFixture::SetUp();
        ui::setMainWindow(&dialog);
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(true);
    }

    void TearDown() override {
        dialog.DestroyWindow();
        AppFixture::TearDown();
    }
};
