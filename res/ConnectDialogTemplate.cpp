/*
 * Lays out the connect dialog once: a prompt line, an IN list and an OUT list side by side under
 * their labels, and OK and Cancel buttons at the bottom right. The function hands every caller the
 * same static description.
 */
#include "res/ConnectDialogTemplate.h"

namespace res {

const ui::DialogTemplate& ConnectDialogTemplate() {
    using namespace connect;
    using ui::ControlKind;
    // Built on the first call, and the C++ rules for local statics make that initialisation
    // thread-safe; the object lives to the program's end. Only the two lists and the two buttons
    // carry ids, the lists from ConnectDialogIds and the buttons ui::IDOK and ui::IDCANCEL, so
    // only these can be found by id. The three labels keep the default id.
    static const ui::DialogTemplate t{
        .id = IDD_CONNECT,
        .caption = QStringLiteral("Connect"),
        .cx = 232,
        .cy = 83,
        .controls = {
            {.kind = ControlKind::Static,
             .text = QStringLiteral("Select the MIDI device connection to the ZERB-20:"),
             .x = 5,
             .y = 5,
             .cx = 163,
             .cy = 8},
            {.kind = ControlKind::Static, .text = QStringLiteral("IN"), .x = 5, .y = 15, .cx = 8, .cy = 8},
            {.id = IDC_MIDI_IN, .kind = ControlKind::ComboList, .x = 5, .y = 25, .cx = 110, .cy = 120},
            {.kind = ControlKind::Static,
             .text = QStringLiteral("OUT"),
             .x = 120,
             .y = 15,
             .cx = 15,
             .cy = 8},
            {.id = IDC_MIDI_OUT, .kind = ControlKind::ComboList, .x = 120, .y = 25, .cx = 110, .cy = 115},
            {.id = ui::IDOK,
             .kind = ControlKind::DefPushButton,
             .text = QStringLiteral("OK"),
             .x = 120,
             .y = 65,
             .cx = 50,
             .cy = 14},
            {.id = ui::IDCANCEL,
             .kind = ControlKind::PushButton,
             .text = QStringLiteral("Cancel"),
             .x = 176,
             .y = 65,
             .cx = 50,
             .cy = 14},
        }};
    return t;
}

} // namespace res
