#pragma once

#include "platform/ui/DialogTemplate.h"

#include <vector>

namespace ui {

// Ids of the radio buttons of the group that holds the given radio button, in template order:
// a group starts at a radio button with Style::Group and runs over the radio buttons after it
// up to the next group start or the next control of another kind.
std::vector<int> radioGroup(const DialogTemplate& dialogTemplate, int radioId);

} // namespace ui
