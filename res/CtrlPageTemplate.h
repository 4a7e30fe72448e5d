/*
 * Declares the accessor of the controller page template, dialog 134.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/CtrlPageIds.h"

namespace res {

const ui::DialogTemplate& CtrlPageTemplate();

} // namespace res
