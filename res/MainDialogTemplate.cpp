/*
 * Describes the main window as one static template, built on the first call and shared afterwards.
 * It holds the connect and off-line buttons, a hidden frame whose corner marks where the main
 * sheet goes, the sunken disconnected picture and the status text.
 */
#include "res/MainDialogTemplate.h"

#include "res/Pictures.h"

namespace res {

const ui::DialogTemplate& MainDialogTemplate() {
    using namespace maindlg;
    using ui::ControlKind;
    namespace Style = ui::Style;
    // Members left out of each designated initialiser keep DialogTemplate's defaults, so the
    // Connect button has no x or y of its own, and Off-Line sets only y = 15, which puts it below
    // Connect.
    static const ui::DialogTemplate t{
        .id = IDD_MAIN_DIALOG,
        .caption = QStringLiteral("ZERB-20 Assistant V3.00"),
        .cx = 472,
        .cy = 348,
        .controls = {
            {.id = IDC_CONNECT,
             .kind = ControlKind::PushButton,
             .text = QStringLiteral("Connect..."),
             .cx = 50,
             .cy = 14},
            {.id = IDC_OFFLINE,
             .kind = ControlKind::PushButton,
             .text = QStringLiteral("Off-Line"),
             .y = 15,
             .cx = 50,
             .cy = 14},
            {.id = IDC_SHEET_PLACE,
             .kind = ControlKind::StaticFrame,
             .x = 5,
             .y = 22,
             .cx = 100,
             .cy = 75,
             .style = Style::Hidden},
            {.id = IDC_DISCONNECTED,
             .kind = ControlKind::Picture,
             .x = 55,
             .y = 25,
             .cx = 318,
             .cy = 251,
             .style = Style::Sunken,
             .picture = DisconnectedPicture},
            {.id = IDC_STATUS,
             .kind = ControlKind::Static,
             .text = QStringLiteral(
                 "Make sure you have connected the ZERB-20 properly using a USB-to-MIDI adapter "
                 "cable and then press the Connect button.\r\nYou may also use the Off-line mode "
                 "to play around with the software."),
             .x = 55,
             .y = 1,
             .cx = 415,
             .cy = 17},
        }};
    // Every call returns a reference to the same static object.
    return t;
}

} // namespace res
