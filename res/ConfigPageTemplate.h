/*
 * Declares the accessor of the config page template, dialog 132.
 */
#pragma once

#include "platform/ui/DialogTemplate.h"
#include "res/ConfigPageIds.h"

namespace res {

const ui::DialogTemplate& ConfigPageTemplate();

} // namespace res
