#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/MainDialogIds.h"

namespace res {

// Dialog 102: the main window.
const ui::DialogTemplate& MainDialogTemplate();

} // namespace res
