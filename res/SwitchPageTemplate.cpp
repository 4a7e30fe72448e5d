/*
 * Builds the footswitch page's template once and returns the same one afterwards. Small helpers
 * turn an id, a text and a box into static texts, drop-down lists, check boxes and push buttons,
 * and Build lists the controls in order. Several controls share space: the custom ON/OFF buttons
 * overlap the row of lists, and the range lists take the exact places of the ON and OFF value
 * lists, so with both sets visible they would cover each other.
 */
#include "res/SwitchPageTemplate.h"

namespace res {

namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using namespace res::footswitch;

ControlTemplate Text(int id, const char* text, int x, int y, int cx, int cy) {
    return {.id = id,
            .kind = ControlKind::Static,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// cy here is the height of the open drop-down, not of the closed box; for example, IDC_TYPE opens
// to 215 units.
ControlTemplate List(int id, int x, int y, int cx, int dropHeight) {
    return {.id = id, .kind = ControlKind::ComboList, .x = x, .y = y, .cx = cx, .cy = dropHeight};
}

// style defaults to 0, so only the boxes that need extra style bits pass them.
ControlTemplate Check(int id, const char* text, int x, int y, int cx, int cy, unsigned style = 0) {
    return {.id = id,
            .kind = ControlKind::CheckBox,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy,
            .style = style};
}

ControlTemplate Button(int id, const char* text, int x, int y, int cx, int cy) {
    return {.id = id,
            .kind = ControlKind::PushButton,
            .text = QString::fromUtf8(text),
            .x = x,
            .y = y,
            .cx = cx,
            .cy = cy};
}

// Qt's closed drop-down list is a little taller than the old one, so the mirror box starts one unit
// lower than the command list's old bottom to stay clear of it.
ui::DialogTemplate Build() {
    ui::DialogTemplate t{.id = IDD_SWITCH_PAGE, .cx = 311, .cy = 101};
    // IDC_CUSTOM_ON and IDC_CUSTOM_OFF at y = 70 overlap the lists at y = 65. IDC_RANGE_MIN and
    // IDC_RANGE_MAX use the same x and y as IDC_ON_VALUE and IDC_OFF_VALUE, but drop only 30
    // units.
    t.controls = {
        Text(IDC_COMMAND_LABEL, "Command:", 5, 5, 35, 8),
        List(IDC_COMMAND, 5, 15, 115, 115),
        Check(IDC_LATCHED, "Switch is latched instead of momentary", 135, 5, 145, 10, ui::Style::MultiLine),
        Check(IDC_INVERT, "Invert switch polarity", 135, 15, 84, 10),
        Check(IDC_AUTO_REPEAT, "Enable auto-repeat (PC# Inc/Dec, CC# Inc/Dec)", 135, 25, 172, 10),
        Text(IDC_TYPE_LABEL, "Command:", 5, 55, 35, 8),
        List(IDC_TYPE, 5, 65, 75, 215),
        Text(IDC_CHANNEL_LABEL, "Ch", 85, 55, 10, 8),
        List(IDC_CHANNEL, 85, 65, 35, 145),
        Text(IDC_VALUE1_LABEL, "V1", 125, 55, 50, 8),
        List(IDC_VALUE1, 125, 65, 50, 140),
        Text(IDC_ON_LABEL, "ON", 180, 55, 40, 8),
        List(IDC_ON_VALUE, 180, 65, 35, 140),
        Text(IDC_OFF_LABEL, "OFF", 220, 55, 40, 8),
        List(IDC_OFF_VALUE, 220, 65, 35, 140),
        Button(IDC_CUSTOM_ON, "MIDI Data bytes for ON", 5, 70, 95, 14),
        Button(IDC_CUSTOM_OFF, "MIDI Data bytes for OFF", 105, 70, 95, 14),
        List(IDC_RANGE_MIN, 180, 65, 35, 30),
        List(IDC_RANGE_MAX, 220, 65, 35, 30),
        Check(IDC_MIRROR, "This switch is Decrement, mirror the other as Increment using the same settings.",
              5, 29, 120, 24, ui::Style::MultiLine),
    };
    return t;
}

} // namespace

// The function-local static builds the template on the first call only.
const ui::DialogTemplate& SwitchPageTemplate() {
    static const ui::DialogTemplate t = Build();
    return t;
}

} // namespace res
