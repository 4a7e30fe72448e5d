#pragma once

#include <memory>

class CZERB20Dlg;

namespace e2e {

// The program's main dialog in the test's own process, made, shown and set as the main window as
// the program does at start. Fails (fatally) when the dialog cannot be made; the dialog is kept
// all the same, for CloseMainDialog.
void ShowMainDialog(std::unique_ptr<CZERB20Dlg>& dialog);
// Destroys a dialog that ShowMainDialog made (if any) and the main window with it.
void CloseMainDialog(std::unique_ptr<CZERB20Dlg>& dialog);

} // namespace e2e
