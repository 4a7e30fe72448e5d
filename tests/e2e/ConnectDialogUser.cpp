/*
 * Drives the connect dialog as a user would. A modal script is installed before Connect is clicked
 * on the main dialog. When the dialog opens, the script picks the named ports in its input and
 * output lists, presses OK, and cancels if the link did not open.
 */
#include "tests/e2e/ConnectDialogUser.h"

#include "app/CDlgConnect.h"
#include "link/CMIDICommunicator.h"
#include "res/ConnectDialogIds.h"
#include "res/MainDialogIds.h"
#include "tests/gui/support/UiTesting.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// Returns the index of the first entry whose text equals name, or -1 when no entry matches.
int Find(const ui::ComboBox& list, const std::string& name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetLBText(i).toStdString() == name)
            return i;
    return -1;
}

} // namespace

void ConnectThroughDialog(ui::Dialog& mainDialog, const std::string& boxInput, const std::string& boxOutput) {
    ui::testing::ModalScript script{[&](ui::Dialog& d) {
        auto& connect = static_cast<CDlgConnect&>(d);
        const int in = Find(connect.m_cbIn, boxInput);
        const int out = Find(connect.m_cbOut, boxOutput);
        ASSERT_GE(in, 0) << "no " << boxInput << " in the MIDI IN list";
        ASSERT_GE(out, 0) << "no " << boxOutput << " in the MIDI OUT list";
        ui::testing::chooseComboEntry(d, res::connect::IDC_MIDI_IN, in);
        ui::testing::chooseComboEntry(d, res::connect::IDC_MIDI_OUT, out);
        ui::testing::click(d, ui::IDOK);
        // When the communicator did not open, OK leaves the dialog showing; Cancel ends it so the
        // script completes.
        if (!g_communicator.m_bOpen)
            ui::testing::click(d, ui::IDCANCEL);
    }};
    ui::testing::click(mainDialog, res::maindlg::IDC_CONNECT);
    ASSERT_EQ(script.opened(), 1);
}

} // namespace e2e
