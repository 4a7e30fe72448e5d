#pragma once

#include "platform/ui/DialogTemplate.h"

// Control ids of the custom MIDI data dialog, template 136.
namespace res::custommidi {

constexpr int IDD_CUSTOM_MIDI = 136;

constexpr int IDC_DATA = 1008;
constexpr int IDC_HELP = 1010;
constexpr int IDC_VERIFY = 1005;

} // namespace res::custommidi

namespace res {

// The custom MIDI data dialog, template 136: the byte text at the left, the help at the right.
const ui::DialogTemplate& CustomMidiTemplate();

} // namespace res
