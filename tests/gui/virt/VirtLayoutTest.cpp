/*
 * Checks that the translations page and the filter dialog lay out with nothing clipped or
 * overlapping, as FindLayoutFaults reports it. Join folds the faults into one string, one per
 * line, so an expectation against "" prints every fault when it fails.
 */
#include "VirtPageFixture.h"

#include "dialogs/CDlgFilter.h"
#include "tests/gui/support/UiTesting.h"
#include "tests/gui/support/LayoutCheck.h"

#include <cstring>

namespace {

using VirtLayout = VirtPageFixture;

std::string Join(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults)
        all += f + "\n";
    return all;
}

TEST_F(VirtLayout, TranslationsPageHasNothingClippedOrOverlapping) {
    // Every kind of row at once, so that each control is shown somewhere.
    setCcRecord(0, {.locat = 1, .oper = 0, .keep = 1, .fromCh = 0, .toCh = 1, .fromCC = 7, .toCC = 8});
    setCcRecord(1, {.locat = 6, .oper = 7, .keep = 0, .fromCh = 15, .toCh = 15, .fromCC = 127, .toCC = 127});
    setCcRecord(2, {.locat = 3, .oper = 8, .keep = 1, .fromCh = 9, .toCh = 9, .fromCC = 20, .toCC = 20});
    setCcRecord(3, {.locat = 2, .oper = 6, .keep = 0, .fromCh = 3, .toCh = 3, .fromCC = 20, .toCC = 10});
    setCcRecord(4, {.locat = 5, .oper = 5, .keep = 0, .fromCh = 3, .toCh = 3, .fromCC = 20, .toCC = 10});
    setChRecord(4, {.active = 1, .keep = 0, .from = 2, .to = 3});
    setChRecord(5, {.active = 1, .keep = 1, .from = 2, .to = 3});
    FILTER_REC rec{};
    rec.Filter2 = 1;
    g_settingsV2.SetFilters(1, &rec);
    g_settingsV2.SetMIDISendDelay(3);
    Open();
    EXPECT_EQ(Join(FindLayoutFaults(page.widget())), "");
    ui::testing::saveShotIfAsked(host.get(), "translations_page");
}

TEST_F(VirtLayout, FilterDialogHasNothingClippedOrOverlappingInEitherForm) {
    // m_bOutPort selects the dialog's form; each form is checked, and the failure message names
    // it.
    for (bool outPort : {false, true}) {
        CDlgFilter dlg;
        dlg.m_filter.Filter_CP = 0x8001;
        dlg.m_filter.Filter_NO = 0x00F0;
        dlg.m_filter.Filter2 = 0x81;
        dlg.m_bOutPort = outPort;
        // If the script never runs, "not run" stays and the expectation below fails.
        std::string faults = "not run";
        // The script runs while the dialog is modal, measures it, then cancels so that DoModal
        // returns.
        ui::testing::ModalScript modal{[&](ui::Dialog& d) {
            faults = Join(FindLayoutFaults(d.widget()));
            ui::testing::saveShotIfAsked(d.widget(), outPort ? "filter_dialog_midi_out" : "filter_dialog");
            d.EndDialog(ui::IDCANCEL);
        }};
        dlg.DoModal();
        EXPECT_EQ(faults, "") << (outPort ? "MIDI OUT form" : "plain form");
    }
}

} // namespace
