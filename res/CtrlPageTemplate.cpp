#include "res/CtrlPageTemplate.h"

#include "res/Pictures.h"

namespace res {

namespace {

using ui::ControlKind;
using namespace res::ctrl;

ui::ControlTemplate Item(int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                         unsigned style = 0) {
    return {.id = id, .kind = kind, .text = text, .x = x, .y = y, .cx = cx, .cy = cy, .style = style};
}

constexpr int kNone = ui::IDC_STATIC;

ui::ControlTemplate PedalPicture() {
    ui::ControlTemplate icon = Item(kNone, ControlKind::Icon, "", 5, 10, 20, 20);
    icon.picture = PedalIcon;
    return icon;
}

} // namespace

// The page and its footswitch frame are smaller than their first design (452 by 243, the frame 180
// high): the config page's inner sheet, its frame included, must fit inside the config page below its
// controls, and the sheet's tabs with their images take more height than plain tabs. Every control
// still lies inside the page; the notes at the right end at its right edge.
const ui::DialogTemplate& CtrlPageTemplate() {
    static const ui::DialogTemplate t{
        .id = IDD_CTRL_PAGE,
        .caption = "Ctrl",
        .cx = 450,
        .cy = 218,
        .controls = {
            Item(IDC_PEDAL_GROUP, ControlKind::GroupBox, "Expression Pedal:", 0, 0, 335, 55),
            PedalPicture(),
            Item(kNone, ControlKind::Static, "MIDI Channel:", 40, 13, 47, 8),
            Item(IDC_CHANNEL, ControlKind::ComboList, "", 95, 10, 35, 165),
            Item(kNone, ControlKind::Static, "CC (Control) #:", 155, 13, 51, 8),
            Item(IDC_CC, ControlKind::ComboList, "", 215, 10, 50, 165),
            Item(kNone, ControlKind::Static, "(Shared with Footswitch channel)", 40, 25, 110, 8),
            Item(IDC_SWITCH_GROUP, ControlKind::GroupBox, "Dual Footswitch:", 0, 60, 335, 152),
            Item(IDC_SHEET_PLACE, ControlKind::StaticFrame, "", 10, 76, 110, 80, ui::Style::Hidden),
            Item(IDC_CURVE, ControlKind::ComboList, "", 215, 25, 85, 30),
            Item(IDC_CURVE_LABEL, ControlKind::Static, "Curve:", 155, 28, 23, 8),
            Item(IDC_HEEL, ControlKind::ComboList, "", 215, 40, 50, 30),
            Item(IDC_HEEL_LABEL, ControlKind::Static, "Heel calibration:", 155, 43, 52, 8),
            Item(IDC_CALIBRATE, ControlKind::PushButton, "<< Calibrate...", 270, 40, 55, 14),
            Item(kNone, ControlKind::Static,
                 "These settings will be used if a EV-5 pedal (or compatible) is connected to the CTRL jack",
                 340, 5, 110, 50),
            Item(kNone, ControlKind::Static,
                 "These settings will be used if a FS-6 or FS-7 pedal (or compatible) is connected to the "
                 "CTRL jack",
                 340, 65, 110, 50),
        }};
    return t;
}

} // namespace res
