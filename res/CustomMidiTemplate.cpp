/*
 * Builds the custom MIDI data dialog in a helper and keeps the result in a static. A bordered
 * multi-line edit for the byte text sits at the left, and a tall help text at the right. Verify,
 * OK and Cancel buttons run along the bottom.
 */
#include "res/CustomMidiTemplate.h"

namespace res {

namespace {

using ui::ControlKind;
using namespace res::custommidi;

// Returns the template by value. The caption and size are set in the initializer, and the control
// list is assigned afterwards.
ui::DialogTemplate Build() {
    namespace Style = ui::Style;
    ui::DialogTemplate t{.id = IDD_CUSTOM_MIDI,
                         .caption = QStringLiteral("Custom MIDI Data (bytes in hexadecimal format 00 to FF)"),
                         .cx = 337,
                         .cy = 193};
    // The edit's style is the bitwise or of four ui::Style flags. The help text starts as the
    // literal "Help!" and is as tall as the edit, 165.
    t.controls = {
        {.id = IDC_DATA,
         .kind = ControlKind::Edit,
         .x = 5,
         .y = 5,
         .cx = 180,
         .cy = 165,
         .style = Style::MultiLine | Style::WantReturn | Style::HScroll | Style::Border},
        {.id = IDC_HELP,
         .kind = ControlKind::Static,
         .text = QStringLiteral("Help!"),
         .x = 195,
         .y = 5,
         .cx = 135,
         .cy = 165},
        {.id = IDC_VERIFY,
         .kind = ControlKind::PushButton,
         .text = QStringLiteral("Verify"),
         .x = 5,
         .y = 175,
         .cx = 50,
         .cy = 14},
        {.id = ui::IDOK,
         .kind = ControlKind::DefPushButton,
         .text = QStringLiteral("OK"),
         .x = 225,
         .y = 175,
         .cx = 50,
         .cy = 14},
        {.id = ui::IDCANCEL,
         .kind = ControlKind::PushButton,
         .text = QStringLiteral("Cancel"),
         .x = 279,
         .y = 175,
         .cx = 50,
         .cy = 14},
    };
    return t;
}

} // namespace

const ui::DialogTemplate& CustomMidiTemplate() {
    // Build runs once, on the first call. The static copy lasts to the program's end, so the
    // reference handed out never dangles.
    static const ui::DialogTemplate t = Build();
    return t;
}

} // namespace res
