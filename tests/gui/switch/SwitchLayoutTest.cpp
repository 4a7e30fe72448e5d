#include "SwitchPageFixture.h"

#include "app/dialogs/CDlgCustomMIDI.h"
#include "platform/ui/testing/UiTesting.h"
#include "tests/gui/support/LayoutCheck.h"

#include <string>

namespace {

using SwitchLayout = SwitchPageFixture;

std::string Join(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    return all;
}

TEST_F(SwitchLayout, EveryCommandGroupHasNothingClippedOrOverlapping) {
    struct Group {
        int command;
        const char* name;
    };
    const Group groups[] = {{0, "cc"},        {2, "pc_fixed"}, {3, "range_pc"},
                            {11, "range_cc"}, {6, "realtime"}, {8, "custom"}};
    settings().SetFSMirrored(0, 1);
    settings().SetFSOpMode(0, 1, 3);
    Open();
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        ui::testing::chooseComboEntry(tip(), res::footswitch::IDC_COMMAND, g.command);
        EXPECT_EQ(Join(FindLayoutFaults(tip().widget())), "");
        SaveShotIfAsked(host.get(), QString("switch_page_") + g.name);
    }
    ui::testing::chooseComboEntry(tip(), res::footswitch::IDC_COMMAND, 3);
    Show(kRing);
    EXPECT_EQ(Join(FindLayoutFaults(ring().widget())), "");
    SaveShotIfAsked(host.get(), "switch_page_ring_locked");
}

TEST_F(SwitchLayout, CustomMidiDialogHasNothingClippedOrOverlapping) {
    CDlgCustomMIDI dlg;
    dlg.m_strData = "F0 41 10 00 00 00 00 00 00 00 F7 \r\n90 3C 64 \r\nC0 05 \r\n";
    std::string faults = "not run";
    ui::testing::ModalScript modal{[&](ui::Dialog& d) {
        faults = Join(FindLayoutFaults(d.widget()));
        SaveShotIfAsked(d.widget(), "custom_midi_dialog");
        d.EndDialog(ui::IDCANCEL);
    }};
    dlg.DoModal();
    EXPECT_EQ(faults, "");
}

} // namespace
