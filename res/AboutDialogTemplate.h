#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/AboutDialogIds.h"

namespace res {

// Dialog 100: the About box.
const ui::DialogTemplate& AboutDialogTemplate();

} // namespace res
