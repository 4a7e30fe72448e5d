#pragma once

// The dialog layer under the program's windows, over Qt Widgets.
//
// A dialog or page is declared by a template of data in dialog units (res/ holds one file per
// dialog; its control ids live in the dialog's own header):
//
//     const ui::DialogTemplate& ConfigPageTemplate() {
//         static const ui::DialogTemplate t{.id = 132, .caption = "ZERB-20 Config", .cx = 457, .cy = 303,
//             .controls = {
//                 {.id = 1110, .kind = ui::ControlKind::PushButton, .text = "ZERB-20 Read",
//                  .x = 115, .cx = 60, .cy = 14},
//                 {.id = 1035, .kind = ui::ControlKind::ComboList, .x = 5, .y = 30, .cx = 155, .cy = 30},
//                 {.id = 1109, .kind = ui::ControlKind::StaticFrame, .x = 5, .y = 65, .cx = 65, .cy = 45,
//                  .style = ui::Style::Hidden}}};
//         return t;
//     }
//
// Dialog units become pixels from the dialog font (DialogUnits). Radio buttons form a group from
// the one with Style::Group to the next; a Picture or Icon control draws with its `picture`.
// Members of the template structs have defaults, so designated initializers may skip any.
// Static texts wrap; a check box with Style::MultiLine wraps its text.
//
// A page derives from ui::PropertyPage (a dialog from ui::Dialog) and gives the template to the
// base constructor. In the constructor it maps handlers by control id; they outlive windows:
//
//     CPropPage1::CPropPage1() : ui::PropertyPage(res::ConfigPageTemplate()) {
//         OnClicked(IDC_READ, [this] { OnRead(); });          // BN_CLICKED
//         OnSelEndOk(IDC_MODE, [this] { OnChange(); });       // CBN_SELENDOK: user confirmed a selection
//         OnSelChange(IDC_LIST, [this] { OnListChange(); });  // LBN_SELCHANGE: user changed a list box
//     }
//
// Overrides: OnInitDialog (runs on every creation of the window; call the base first, which
// does UpdateData(false)), DoDataExchange, OnSetActive / OnKillActive (pages; the bases show
// the members again / save the controls), OnOK / OnCancel (dialogs), OnTimer, OnSysCommand.
//
//     void CPropPage1::DoDataExchange(ui::DataExchange& dx) {
//         dx.Check(1107, m_bMerge);           // check box state 0/1
//         dx.CBIndex(1035, m_nMode);          // drop-down or list box selection index, -1 none
//         dx.Control(1035, m_cbMode);         // ui::ComboBox member bound to the control
//         dx.Radio(1335, m_nSource);          // radio group from its first button
//         dx.Text(1007, m_strStatus);         // QString or std::string
//         if (dx.IsSaving()) ...
//     }
//
// Window operations: UpdateData(save), HasWindow(), GetDlgItem(id), ShowItem, EnableItem,
// IsItemVisible (false when any holder is hidden), SetItemText/GetItemText ("\r\n" breaks a
// line), SetWindowText/GetWindowText (caption), SetTimer(id, ms)/KillTimer(id) (timers end with
// the window). Member handles: ui::ComboBox, ui::ListBox (SetTabStops), ui::ProgressCtrl,
// ui::Button (SetFaceColor; an invalid QColor is the theme's face). Changes made through
// handles or the data exchange send no notifications.
//
// Sheets: a ui::PropertySheet member; AddPage before Create(parentWindow) so the sheet is sized
// for every page; Create makes the window a visible child at (0,0) and creates the active page
// only; MoveTo/ShowWindow place it; SetActivePage(i) creates the page's window on demand
// (OnInitDialog, then OnSetActive); RemovePage destroys the page's window. Tab labels default
// to the page template's caption (SetTabText); SetTabImageList(strip, width, transparent) and
// SetTabImage(tab, image) give tab images.
//
// Dialogs: DoModal() runs a modal loop and answers EndDialog's code (ui::IDOK, ui::IDCANCEL);
// Create(owner)/DestroyWindow() make a modeless one. Button 1 runs OnOK (UpdateData(true), then
// EndDialog(IDOK)), button 2, Esc and the close box run OnCancel, unless handlers are mapped.
// ui::setMainWindow names the application's main window (owner of modal windows).
//
// Services (replaceable; tests install their own, see tests/gui/support/UiTesting.h):
//   ui::messageBox(text, ui::Buttons::YesNo) -> ui::IDYES/IDNO/IDOK/IDCANCEL, captioned with
//     ui::applicationName(); default icons: exclamation for OK-only, question otherwise. A text
//     taller than half the screen scrolls in a read-only area that can be copied, so the box
//     and its buttons stay on the screen.
//   ui::fileDialog({.open = true, .defaultExt = "*.z20", .filter = "ZERB-20 Settings (.z20)|*.z20||"})
//     -> std::optional<QString> path.
//   ui::profileStore().GetProfileString("Settings", "z20dir") / WriteProfileString(...) (QSettings).
//   ui::WaitCursor (RAII); ui::buttonFaceColor().
// Long waits on the GUI thread: ui::waitKeepingWindowsAlive(duration) handles the window system's
// events but user input, timers and signals meanwhile; ui::InputBlockedWork (RAII) drops the user's
// input and close requests there too; ui::runWhenNotBusy(call) holds a call back until the wait
// and the input-blocking work are over.
// Every handler, timer and OnInitDialog runs guarded: a std::exception that escapes shows its
// text in a message box instead of reaching Qt's event loop.
//
// In tests (targets zerb_platform_ui_testing and zerb_gui_test_main, a main() that makes the
// QApplication on the offscreen platform; header tests/gui/support/UiTesting.h):
//     ui::testing::ScriptedMessageBoxes boxes{ui::IDYES};   // answers in order, records requests
//     ui::testing::ClickedMessageBoxes real{"OK", "No"};    // the real boxes, answered by clicks
//     ui::testing::ScriptedFileDialogs files{QString("/tmp/a.z20")};  // std::nullopt = Cancel
//     ui::testing::MemoryProfileStore profile;
//     ui::testing::ModalScript modal{[](ui::Dialog& d) { ui::testing::click(d, ui::IDOK); }};
//     ui::testing::click(page, 1110); ui::testing::chooseComboEntry(page, 1035, 3);

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProfileStore.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowUpkeep.h"
#include "platform/ui/Window.h"
