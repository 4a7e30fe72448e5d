/*
 * Builds the About box's layout once and hands out a reference to it: the program icon at the
 * left, three lines of static text beside it, and a default OK button at the top right. The only
 * caller-visible state is the function-local static, so every window made from it shares one
 * description.
 */
#include "res/AboutDialogTemplate.h"

#include "res/Pictures.h"

namespace res {

const ui::DialogTemplate& AboutDialogTemplate() {
    using ui::ControlKind;
    // Initialised on the first call, which C++ makes thread-safe for local statics, and kept until
    // the program ends, so the returned reference stays valid. The icon and the three texts set no
    // .id, so they keep ControlTemplate's default; only OK carries one (ui::IDOK).
    static const ui::DialogTemplate t{
        .id = about::IDD_ABOUTBOX,
        .caption = QStringLiteral("About ZERB-20"),
        .cx = 235,
        .cy = 55,
        .controls = {
            {.kind = ControlKind::Icon, .x = 11, .y = 17, .cx = 21, .cy = 20, .picture = ProgramIcon},
            {.kind = ControlKind::Static,
             .text = QStringLiteral("ZERB-20 Assistant Version V3.00"),
             .x = 40,
             .y = 10,
             .cx = 119,
             .cy = 8},
            {.kind = ControlKind::Static,
             .text = QStringLiteral("Configures the ZERB-20 MIDI controller box."),
             .x = 40,
             .y = 25,
             .cx = 155,
             .cy = 8},
            {.kind = ControlKind::Static,
             .text = QStringLiteral("Built for Linux with Qt and RtMidi."),
             .x = 40,
             .y = 35,
             .cx = 155,
             .cy = 8},
            {.id = ui::IDOK,
             .kind = ControlKind::DefPushButton,
             .text = QStringLiteral("OK"),
             .x = 178,
             .y = 7,
             .cx = 50,
             .cy = 16},
        }};
    return t;
}

} // namespace res
