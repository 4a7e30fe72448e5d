#pragma once

#include <string>

namespace ui {
class Dialog;
}

namespace e2e {

// Connect... on the main dialog, the box's ports picked in the connect dialog's lists, OK; a
// connect dialog that stays open after OK (the box did not answer) is cancelled as the user would.
// Fails (fatally) unless exactly one connect dialog opened.
void ConnectThroughDialog(ui::Dialog& mainDialog, const std::string& boxInput, const std::string& boxOutput);

} // namespace e2e
