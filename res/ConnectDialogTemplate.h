#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/ConnectDialogIds.h"

namespace res {

// Dialog 137: the choice of the MIDI devices that lead to the box.
const ui::DialogTemplate& ConnectDialogTemplate();

} // namespace res
