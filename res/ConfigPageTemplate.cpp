/*
 * Describes the config page once, as a static dialog template. Across the top is a row of file and
 * device buttons. Under it sit the mode list and the merge check box, and to the right are the
 * bridge channel lists, their labels and a note. A hidden frame below them marks the place of an
 * inner sheet. A small helper turns each row of positional arguments into one control entry.
 */
#include "res/ConfigPageTemplate.h"

namespace res {

namespace {

using ui::ControlKind;
using namespace res::config;

// Positional shortcut for a ControlTemplate. The style defaults to 0, and any field not passed
// here, such as picture, keeps its default value. The char text converts to the template's text
// field on return.
ui::ControlTemplate Item(int id, ControlKind kind, const char* text, int x, int y, int cx, int cy,
                         unsigned style = 0) {
    return {.id = id, .kind = kind, .text = text, .x = x, .y = y, .cx = cx, .cy = cy, .style = style};
}

// Shared id for the plain labels, which have no constant of their own in ConfigPageIds.
constexpr int kNone = ui::IDC_STATIC;

} // namespace

const ui::DialogTemplate& ConfigPageTemplate() {
    // Built on the first call and kept for the program's run. The IDC_SHEET_PLACE frame is given
    // ui::Style::Hidden, so it exists with its position and size but is not shown. The two channel
    // lists are 150 high, while the mode list is only 30.
    static const ui::DialogTemplate t{
        .id = IDD_CONFIG_PAGE,
        .caption = "ZERB-20 Config",
        .cx = 457,
        .cy = 303,
        .controls = {
            Item(IDC_OPEN, ControlKind::PushButton, "Open...", 0, 0, 50, 14),
            Item(IDC_SAVEAS, ControlKind::PushButton, "Save As...", 50, 0, 50, 14),
            Item(IDC_READ, ControlKind::PushButton, "ZERB-20 Read", 115, 0, 60, 14),
            Item(IDC_WRITE, ControlKind::PushButton, "ZERB-20 Write", 175, 0, 60, 14),
            Item(IDC_RESET, ControlKind::PushButton, "ZERB-20 Reset...", 235, 0, 65, 14),
            Item(kNone, ControlKind::Static, "Upper Mode:", 5, 20, 42, 8),
            Item(IDC_MODE, ControlKind::ComboList, "", 5, 30, 155, 30),
            Item(IDC_MERGE, ControlKind::CheckBox, "Enable 5-PIN MIDI THRU (Merge)", 5, 50, 122, 10),
            Item(IDC_BRIDGE_LABEL, ControlKind::Static, "MIDI Bridge listening Channel:", 190, 20, 110, 8),
            Item(IDC_UPPER_LABEL, ControlKind::Static, "Upper USB", 190, 33, 40, 8),
            Item(IDC_CHNL_UPR, ControlKind::ComboList, "", 235, 30, 50, 150),
            Item(IDC_LOWER_LABEL, ControlKind::Static, "Lower USB", 190, 48, 40, 8),
            Item(IDC_CHNL_LWR, ControlKind::ComboList, "", 235, 45, 50, 150),
            Item(kNone, ControlKind::Static,
                 "A 'MIDI bridge' is a software allowing simple CC# control of a complex device.\r\n"
                 "The supported device may vary depending on what firmware is loaded (Mustang V2, Katana "
                 "etc.)",
                 310, 5, 140, 45),
            Item(IDC_BRIDGE_DISABLE, ControlKind::CheckBox, "Disable all bridges/pass through", 310, 50, 117,
                 10),
            Item(IDC_SHEET_PLACE, ControlKind::StaticFrame, "", 5, 65, 65, 45, ui::Style::Hidden),
        }};
    return t;
}

} // namespace res
