#include "res/CtrlPageTemplate.h"

#include "res/Pictures.h"

namespace res {

using ui::ControlKind;
using namespace ctrl;

const ui::DialogTemplate& CtrlPageTemplate() {
    static const ui::DialogTemplate t{
        .id = IDD_CTRL_PAGE,
        .caption = "Ctrl",
        .cx = 452,
        .cy = 243,
        .controls = {
            {.id = IDC_PEDAL_GROUP,
             .kind = ControlKind::GroupBox,
             .text = "Expression Pedal:",
             .x = 0,
             .y = 0,
             .cx = 335,
             .cy = 55},
            {.kind = ControlKind::Icon, .x = 5, .y = 10, .cx = 20, .cy = 20, .picture = PedalIcon},
            {.kind = ControlKind::Static, .text = "MIDI Channel:", .x = 40, .y = 13, .cx = 47, .cy = 8},
            {.id = IDC_CHANNEL, .kind = ControlKind::ComboList, .x = 95, .y = 10, .cx = 35, .cy = 165},
            {.kind = ControlKind::Static, .text = "CC (Control) #:", .x = 155, .y = 13, .cx = 51, .cy = 8},
            {.id = IDC_CC, .kind = ControlKind::ComboList, .x = 215, .y = 10, .cx = 50, .cy = 165},
            {.kind = ControlKind::Static,
             .text = "(Shared with Footswitch channel)",
             .x = 40,
             .y = 25,
             .cx = 110,
             .cy = 8},
            {.id = IDC_SWITCH_GROUP,
             .kind = ControlKind::GroupBox,
             .text = "Dual Footswitch:",
             .x = 0,
             .y = 60,
             .cx = 335,
             .cy = 180},
            {.id = IDC_SHEET_PLACE,
             .kind = ControlKind::StaticFrame,
             .x = 10,
             .y = 76,
             .cx = 110,
             .cy = 80,
             .style = ui::Style::Hidden},
            {.id = IDC_CURVE, .kind = ControlKind::ComboList, .x = 215, .y = 25, .cx = 85, .cy = 30},
            {.id = IDC_CURVE_LABEL,
             .kind = ControlKind::Static,
             .text = "Curve:",
             .x = 155,
             .y = 28,
             .cx = 23,
             .cy = 8},
            {.id = IDC_HEEL, .kind = ControlKind::ComboList, .x = 215, .y = 40, .cx = 50, .cy = 30},
            {.id = IDC_HEEL_LABEL,
             .kind = ControlKind::Static,
             .text = "Heel calibration:",
             .x = 155,
             .y = 43,
             .cx = 52,
             .cy = 8},
            {.id = IDC_CALIBRATE,
             .kind = ControlKind::PushButton,
             .text = "<< Calibrate...",
             .x = 270,
             .y = 40,
             .cx = 55,
             .cy = 14},
            {.kind = ControlKind::Static,
             .text =
                 "These settings will be used if a EV-5 pedal (or compatible) is connected to the CTRL jack",
             .x = 340,
             .y = 5,
             .cx = 110,
             .cy = 50},
            {.kind = ControlKind::Static,
             .text = "These settings will be used if a FS-6 or FS-7 pedal (or compatible) is connected to "
                     "the CTRL jack",
             .x = 340,
             .y = 65,
             .cx = 110,
             .cy = 50},
        }};
    return t;
}

} // namespace res
