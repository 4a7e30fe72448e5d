/*
 * Builds the program's main dialog in the test process, makes it the application's main window,
 * and tears both down again.
 */
#include "tests/e2e/MainDialogInProcess.h"

#include "app/CZERB20Dlg.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

namespace e2e {

void ShowMainDialog(std::unique_ptr<CZERB20Dlg>& dialog) {
    ui::setApplicationName(QStringLiteral("ZERB20"));
    dialog = std::make_unique<CZERB20Dlg>();
    ui::setMainWindow(dialog.get());
    ASSERT_TRUE(dialog->Create());
    dialog->ShowWindow(true);
}

void CloseMainDialog(std::unique_ptr<CZERB20Dlg>& dialog) {
    if (!dialog)
        return;
    dialog->DestroyWindow();
    // The main window is cleared before the reset, so it never points at a deleted dialog.
    ui::setMainWindow(nullptr);
    dialog.reset();
}

} // namespace e2e
