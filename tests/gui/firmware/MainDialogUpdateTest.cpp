// The firmware page as page 0 of the program's own main dialog: connect to a box in
// programming mode, Verify, update, and the main dialog back to not connected.
#include "app/CZERB20Dlg.h"
#include "appstate/CZERB20App.h"
#include "firmware/CPropPage2.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/Application.h"
#include "tests/gui/support/UiTesting.h"
#include "res/FirmwarePage.h"
#include "res/MainDialogIds.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include "HexText.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace res::maindlg;

namespace {
// Every fourth byte (i % 4 == 3) is zero and the rest are the low byte of i * 5 + 3; for example i
// = 0x2800 gives 0xC803, which keeps 0x03, and i = 0x2803 gives 0.
uint8_t Pattern(uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 5 + 3);
}
} // namespace

TEST(FirmwareInMainDialog, UpdateEndsWithTheMainDialogDisconnected) {
    // Of this process: CTest runs the case alone and in the whole binary at the same time.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zerb-fw-main-dialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Writes a hex image of 3 * 256 = 768 bytes at 0x2800 through 0x2AFF, filled by Pattern, plus
    // the end record; the page is expected to find this exact file by itself (see the path check
    // after Verify).
    std::ofstream(folder / "ZERB-20_V3.00_b_GT1_GP10.hex")
        << HexText::Span(0x2800, 0x2800 + 3 * 256, Pattern) + HexText::End() + "\n";
    // Points the firmware page at the temporary folder; the empty string at the end of the test
    // undoes it.
    CPropPage2::SetProgramFolderForTesting(folder.string());

    // Starts from a fresh application state; it is reset again after the dialog is gone so the
    // next test does not inherit a connection.
    theApp = CZERB20App();
    ui::setApplicationName(QStringLiteral("ZERB20"));
    // The simulated box answers in bootloader mode with bootloader 1.4 and firmware 3, the numbers
    // the Verify status below must show.
    sim::LoopbackBox box({.mode = sim::BoxMode::Bootloader, .blMajor = 1, .blMinor = 4, .fwMajor = 3});
    sim::FastReplyTiming fast(std::chrono::milliseconds(30));
    // Every message box is answered Yes, so the restart question after the update is accepted,
    // which is what leads to the one restart and the disconnect checked below.
    ui::testing::ScriptedMessageBoxes boxes{ui::IDYES};
    ui::testing::MemoryProfileStore profile;
    {
        CZERB20Dlg dialog;
        ui::setMainWindow(&dialog);
        ASSERT_TRUE(dialog.Create());
        dialog.ShowWindow(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.widget()));
        {
            // The connect opens exactly one modal dialog, and this script presses OK in it; the
            // script's scope ends before the checks go on.
            ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); }};
            ui::testing::click(dialog, IDC_CONNECT);
            ASSERT_EQ(script.opened(), 1);
        }
        ASSERT_TRUE(g_communicator.m_bOpen);
        CPropPage2& page = dialog.m_firmwarePage;
        // Connecting to a box in bootloader mode leaves the firmware page as the sheet's active
        // page.
        ASSERT_EQ(dialog.m_sheet.GetActivePage(), &page);
        EXPECT_FALSE(page.IsItemVisible(res::IDC_FW_STEPS)) << "the bootloader answered the connect";

        ui::testing::click(page, res::IDC_FW_VERIFY);
        EXPECT_EQ(page.m_strStatus, "OK - BL V1.4, FW V3.0");
        EXPECT_EQ(page.m_strFirmwarePath, (folder / "ZERB-20_V3.00_b_GT1_GP10.hex").string());
        QDir().mkpath(QStringLiteral("/tmp/shots"));
        ui::testing::saveScreenshot(dialog.widget(),
                                    QStringLiteral("/tmp/shots/firmware-in-main-dialog.png"));
        EXPECT_EQ(ui::testing::clippedTexts(dialog.widget()), std::vector<QString>{});

        ui::testing::click(page, res::IDC_FW_UPGRADE);
        EXPECT_EQ(boxes.texts(),
                  std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
        // Each flashed byte must equal Pattern at its address; the address is printed on a
        // mismatch.
        for (uint32_t i = 0x2800; i < 0x2800 + 3 * 256; ++i)
            ASSERT_EQ(box.Box().FlashAt(i), Pattern(i)) << i;
        box.Drain();
        // Accepting the restart restarts the box once and puts the main dialog back to not
        // connected: link closed, button reading Connect, sheet hidden, disconnected note shown,
        // page status cleared.
        EXPECT_EQ(box.Box().Restarts(), 1);
        EXPECT_FALSE(g_communicator.m_bOpen);
        EXPECT_EQ(dialog.GetItemText(IDC_CONNECT), "Connect");
        EXPECT_FALSE(dialog.m_sheet.IsWindowVisible());
        EXPECT_TRUE(dialog.IsItemVisible(IDC_DISCONNECTED));
        EXPECT_EQ(page.m_strStatus, "");
        // The main window pointer is cleared before the dialog it names is destroyed.
        ui::setMainWindow(nullptr);
        dialog.DestroyWindow();
    }
    theApp = CZERB20App();
    CPropPage2::SetProgramFolderForTesting("");
    std::filesystem::remove_all(folder);
}
