/*
 * Runs the translations page: tables bind each port and port pair to its members and controls, and
 * the constructor routes every list and check box to one change handler. ExchangeSettings moves
 * the members to and from the current settings object, which holds the values. DoDataExchange
 * reloads the members from that object before showing them, and after reading the controls it
 * writes the members back. RefreshControls applies the row rules and pair rules after each change.
 * Each handler follows the same order: read the controls, refresh, then show the members again.
 */
#include "pages/CPropPageVirt.h"

#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "dialogs/CDlgFilter.h"
#include "dialogs/FilterBits.h"
#include "pages/PageLists.h"
#include "pages/VirtCcRowRules.h"
#include "pages/VirtOperations.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "res/TranslationsPageTemplate.h"
#include "settings/EEBASE.h"

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <cstring>

using namespace res::virt;

namespace {

// One port direction: k is the index of its channel translation and filter record. An IN port
// translates from the pair's outside channel to its inside channel, an OUT port the other way.
struct PortBinding {
    int k;
    int CPropPageVirt::*apply;
    int CPropPageVirt::*keep;
    int CPropPageVirt::*from;
    int CPropPageVirt::*to;
    // applyId and keepId are the check boxes bound to apply and keep, and filterId is the button
    // that opens this port's filter dialog.
    int applyId;
    int keepId;
    int filterId;
};

// Indexed by k in the order MIDI IN, MIDI OUT, LWR IN, LWR OUT, UPR IN, UPR OUT. The two ports of
// a pair name the same two channel members with from and to swapped.
constexpr PortBinding kPorts[] = {
    {0, &CPropPageVirt::m_bMidiInApply, &CPropPageVirt::m_bMidiInKeep, &CPropPageVirt::m_nMidiOutsideCh,
     &CPropPageVirt::m_nMidiInsideCh, IDC_MIDI_IN_APPLY, IDC_MIDI_IN_KEEP, IDC_MIDI_IN_FILTER},
    {1, &CPropPageVirt::m_bMidiOutApply, &CPropPageVirt::m_bMidiOutKeep, &CPropPageVirt::m_nMidiInsideCh,
     &CPropPageVirt::m_nMidiOutsideCh, IDC_MIDI_OUT_APPLY, IDC_MIDI_OUT_KEEP, IDC_MIDI_OUT_FILTER},
    {2, &CPropPageVirt::m_bLwrInApply, &CPropPageVirt::m_bLwrInKeep, &CPropPageVirt::m_nLwrOutsideCh,
     &CPropPageVirt::m_nLwrInsideCh, IDC_LWR_IN_APPLY, IDC_LWR_IN_KEEP, IDC_LWR_IN_FILTER},
    {3, &CPropPageVirt::m_bLwrOutApply, &CPropPageVirt::m_bLwrOutKeep, &CPropPageVirt::m_nLwrInsideCh,
     &CPropPageVirt::m_nLwrOutsideCh, IDC_LWR_OUT_APPLY, IDC_LWR_OUT_KEEP, IDC_LWR_OUT_FILTER},
    {4, &CPropPageVirt::m_bUprInApply, &CPropPageVirt::m_bUprInKeep, &CPropPageVirt::m_nUprOutsideCh,
     &CPropPageVirt::m_nUprInsideCh, IDC_UPR_IN_APPLY, IDC_UPR_IN_KEEP, IDC_UPR_IN_FILTER},
    {5, &CPropPageVirt::m_bUprOutApply, &CPropPageVirt::m_bUprOutKeep, &CPropPageVirt::m_nUprInsideCh,
     &CPropPageVirt::m_nUprOutsideCh, IDC_UPR_OUT_APPLY, IDC_UPR_OUT_KEEP, IDC_UPR_OUT_FILTER},
};

// A port pair: one outside and one inside channel list shared by its IN and OUT port.
struct PairBinding {
    int CPropPageVirt::*outside;
    int CPropPageVirt::*inside;
    int checkIds[4]; // apply In, apply Out, keep In, keep Out
};

// Listed in the order upper, lower, MIDI, unlike kPorts. A pair's four check boxes are enabled
// only while its two channel lists differ.
constexpr PairBinding kPairs[] = {
    {&CPropPageVirt::m_nUprOutsideCh,
     &CPropPageVirt::m_nUprInsideCh,
     {IDC_UPR_IN_APPLY, IDC_UPR_OUT_APPLY, IDC_UPR_IN_KEEP, IDC_UPR_OUT_KEEP}},
    {&CPropPageVirt::m_nLwrOutsideCh,
     &CPropPageVirt::m_nLwrInsideCh,
     {IDC_LWR_IN_APPLY, IDC_LWR_OUT_APPLY, IDC_LWR_IN_KEEP, IDC_LWR_OUT_KEEP}},
    {&CPropPageVirt::m_nMidiOutsideCh,
     &CPropPageVirt::m_nMidiInsideCh,
     {IDC_MIDI_IN_APPLY, IDC_MIDI_OUT_APPLY, IDC_MIDI_IN_KEEP, IDC_MIDI_OUT_KEEP}},
};

// The six pair channel lists. Each is filled with "1".."16", so selection index 0 is channel 1.
constexpr int kChannelListIds[] = {IDC_UPR_OUTSIDE_CH, IDC_LWR_OUTSIDE_CH, IDC_MIDI_OUTSIDE_CH,
                                   IDC_UPR_INSIDE_CH,  IDC_LWR_INSIDE_CH,  IDC_MIDI_INSIDE_CH};

// The list index is the stored point value; index 0 ("OFF") makes ApplyCcRowRules hide the row's
// details.
const char* const kPointNames[] = {"OFF",         "MIDI IN",    "MIDI OUT",   "USB LWR IN",
                                   "USB LWR OUT", "USB UPR IN", "USB UPR OUT"};
const char* const kDelayNames[] = {"No delay", "3ms delay", "5ms delay", "7ms delay"};

// Keeps only the low 8 bits, so a list's -1 for no selection would become 255. SelectionOr and
// StoreChanged keep -1 away from it.
uint8_t Byte(int value) {
    return static_cast<uint8_t>(value);
}

// One controller-number row as the settings interface gives it.
struct CcRow {
    // Fields in GetCcXlat's argument order. The defaulted == compares all seven, so one differing
    // field marks a row as changed.
    int point, oper, keep, fromCh, toCh, fromCC, toCC;
    bool operator==(const CcRow&) const = default;
};

CcRow StoredCcRow(int row) {
    CcRow r{};
    GetCurrentSettings().GetCcXlat(Byte(row), r.point, r.oper, r.keep, r.fromCh, r.toCh, r.fromCC, r.toCC);
    return r;
}

} // namespace

// Copy buttons pass the 1-based row r, which OnCopyRow expects; filter buttons pass the port's
// record index k.
CPropPageVirt::CPropPageVirt() : ui::PropertyPage(res::TranslationsPageTemplate()) {
    for (int r = 1; r <= kRows; ++r)
        OnClicked(IDC_COPY_ROW[r - 1], [this, r] { OnCopyRow(r); });
    for (const PortBinding& port : kPorts)
        OnClicked(port.filterId, [this, k = port.k] { OnFilter(k); });

    // Every list and check box ends in OnChange, so any edit is read, checked against the rules
    // and shown again at once.
    auto change = [this] { OnChange(); };
    OnSelEndOk(IDC_SEND_DELAY, change);
    for (int id : kChannelListIds)
        OnSelEndOk(id, change);
    for (int r = 0; r < kRows; ++r)
        for (int id : {IDC_POINT[r], IDC_FROM_CH[r], IDC_FROM_CC[r], IDC_TO_CH[r], IDC_TO_CC[r], IDC_OPER[r]})
            OnSelEndOk(id, change);
    for (const PortBinding& port : kPorts) {
        OnClicked(port.applyId, change);
        OnClicked(port.keepId, change);
    }
    for (int id : IDC_KEEP)
        OnClicked(id, change);
}

CPropPageVirt::~CPropPageVirt() = default;

void CPropPageVirt::ExchangeSettings(bool save) {
    if (save) {
        // Both ports of a pair write the same two channel members, swapped. After a save, the IN
        // and OUT records therefore always agree on the pair's channels.
        for (const PortBinding& p : kPorts)
            GetCurrentSettings().SetChXlat(Byte(p.k), Byte(this->*p.apply), Byte(this->*p.keep),
                                           Byte(this->*p.from), Byte(this->*p.to));
        for (int r = 0; r < kRows; ++r) {
            const CcRow stored = StoredCcRow(r);
            // A list without a selection falls back to the stored field. Keep is taken as it is
            // because it is a check value, not a list selection.
            const CcRow shown{SelectionOr(m_nPoint[r], stored.point),
                              SelectionOr(m_nOper[r], stored.oper),
                              m_bKeep[r],
                              SelectionOr(m_nFromCh[r], stored.fromCh),
                              SelectionOr(m_nToCh[r], stored.toCh),
                              SelectionOr(m_nFromCC[r], stored.fromCC),
                              SelectionOr(m_nToCC[r], stored.toCC)};
            // An untouched row is not written: the operation's list code leads back to the stored
            // code it was read from only for the codes the list writes (a stored 6 would become 8).
            if (shown != stored)
                GetCurrentSettings().SetCcXlat(Byte(r), Byte(shown.point), shown.oper, Byte(shown.keep),
                                               Byte(shown.fromCh), Byte(shown.toCh), Byte(shown.fromCC),
                                               Byte(shown.toCC));
        }
        // StoreChanged writes the delay only for a real selection that differs from the stored
        // one, so a stored delay with no list entry survives.
        StoreChanged(m_nSendDelay, GetCurrentSettings().GetMIDISendDelay(),
                     [](uint8_t delay) { GetCurrentSettings().SetMIDISendDelay(delay); });
        return;
    }
    // The OUT record of each pair is read second, so it decides both channel lists.
    for (const PortBinding& p : kPorts)
        GetCurrentSettings().GetChXlat(Byte(p.k), this->*p.apply, this->*p.keep, this->*p.from, this->*p.to);
    // Codes with no list entry are loaded too; the list then shows no selection, and a later save
    // keeps the stored code through SelectionOr.
    for (int r = 0; r < kRows; ++r)
        GetCurrentSettings().GetCcXlat(Byte(r), m_nPoint[r], m_nOper[r], m_bKeep[r], m_nFromCh[r], m_nToCh[r],
                                       m_nFromCC[r], m_nToCC[r]);
    m_nSendDelay = GetCurrentSettings().GetMIDISendDelay();
}

void CPropPageVirt::DoDataExchange(ui::DataExchange& dx) {
    ui::PropertyPage::DoDataExchange(dx);
    // On loading, the members are refreshed from the settings object and the row rules are applied
    // before the controls are set, so the controls never show stale members.
    if (!dx.IsSaving()) {
        ExchangeSettings(false);
        RefreshControls();
    }
    dx.CBIndex(IDC_UPR_OUTSIDE_CH, m_nUprOutsideCh);
    dx.CBIndex(IDC_LWR_OUTSIDE_CH, m_nLwrOutsideCh);
    dx.CBIndex(IDC_MIDI_OUTSIDE_CH, m_nMidiOutsideCh);
    dx.CBIndex(IDC_UPR_INSIDE_CH, m_nUprInsideCh);
    dx.CBIndex(IDC_LWR_INSIDE_CH, m_nLwrInsideCh);
    dx.CBIndex(IDC_MIDI_INSIDE_CH, m_nMidiInsideCh);
    dx.Check(IDC_UPR_IN_APPLY, m_bUprInApply);
    dx.Check(IDC_UPR_OUT_APPLY, m_bUprOutApply);
    dx.Check(IDC_LWR_IN_APPLY, m_bLwrInApply);
    dx.Check(IDC_LWR_OUT_APPLY, m_bLwrOutApply);
    dx.Check(IDC_MIDI_IN_APPLY, m_bMidiInApply);
    dx.Check(IDC_MIDI_OUT_APPLY, m_bMidiOutApply);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_POINT[r], m_nPoint[r]);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_FROM_CH[r], m_nFromCh[r]);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_FROM_CC[r], m_nFromCC[r]);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_TO_CH[r], m_nToCh[r]);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_TO_CC[r], m_nToCC[r]);
    for (int r = 0; r < kRows; ++r)
        dx.Check(IDC_KEEP[r], m_bKeep[r]);
    for (int r = 0; r < kRows; ++r)
        dx.CBIndex(IDC_OPER[r], m_nOper[r]);
    dx.Check(IDC_MIDI_IN_KEEP, m_bMidiInKeep);
    dx.Check(IDC_MIDI_OUT_KEEP, m_bMidiOutKeep);
    dx.Check(IDC_LWR_IN_KEEP, m_bLwrInKeep);
    dx.Check(IDC_LWR_OUT_KEEP, m_bLwrOutKeep);
    dx.Check(IDC_UPR_IN_KEEP, m_bUprInKeep);
    dx.Check(IDC_UPR_OUT_KEEP, m_bUprOutKeep);
    dx.CBIndex(IDC_SEND_DELAY, m_nSendDelay);
    // Runs only after every control has been read into the members, so the settings object gets
    // the whole page at once.
    if (dx.IsSaving())
        ExchangeSettings(true);
}

bool CPropPageVirt::OnInitDialog() {
    ui::PropertyPage::OnInitDialog();
    // Adds every list's entries; the selection indexes exchanged later refer to these entries.
    FillLists();
    RefreshControls();
    return true;
}

void CPropPageVirt::FillLists() {
    auto fill = [this](int id, auto&& entries) {
        ui::ComboBox list;
        list.Attach(GetDlgItem(id));
        for (const QString& entry : entries)
            list.AddString(entry);
    };
    QStringList channels, controllers, points, operations, delays;
    for (int ch = 1; ch <= 16; ++ch)
        channels << QString::number(ch);
    for (int cc = 0; cc <= 127; ++cc)
        controllers << QString::number(cc);
    for (const char* name : kPointNames)
        points << QString::fromUtf8(name);
    // The operation list is as long as the connected firmware allows; for example, firmware 2.1
    // gives seven entries, codes 0..6. A stored code above that shows as no selection.
    const int operationCount = VirtOperations::CountFor(theApp.m_fwMajor, theApp.m_fwMinor);
    for (int code = 0; code < operationCount; ++code)
        operations << QString::fromUtf8(VirtOperations::Name(code));
    for (const char* name : kDelayNames)
        delays << QString::fromUtf8(name);

    for (int id : kChannelListIds)
        fill(id, channels);
    for (int r = 0; r < kRows; ++r) {
        fill(IDC_FROM_CH[r], channels);
        fill(IDC_TO_CH[r], channels);
    }
    for (int r = 0; r < kRows; ++r) {
        fill(IDC_FROM_CC[r], controllers);
        fill(IDC_TO_CC[r], controllers);
    }
    for (int id : IDC_POINT)
        fill(id, points);
    for (int id : IDC_OPER)
        fill(id, operations);
    fill(IDC_SEND_DELAY, delays);
}

bool CPropPageVirt::OnSetActive() {
    // Rules first, so visibility and adjusted members are right before they are shown.
    RefreshControls();
    UpdateData(false);
    return ui::PropertyPage::OnSetActive();
}

bool CPropPageVirt::OnKillActive() {
    // Leaving the page reads the controls, and that saving exchange writes them into the settings
    // object.
    UpdateData(true);
    return ui::PropertyPage::OnKillActive();
}

void CPropPageVirt::RefreshControls() {
    for (int r = 0; r < kRows; ++r) {
        // May raise m_nToCC[r] and clear m_bKeep[r]; those changes reach the controls only through
        // a later UpdateData(false).
        const VirtCcRowLook look = ApplyCcRowRules(m_nPoint[r], m_nOper[r], m_nFromCh[r], m_nToCh[r],
                                                   m_nFromCC[r], m_nToCC[r], m_bKeep[r]);
        ShowItem(IDC_FROM_CH[r], look.detailsShown);
        ShowItem(IDC_FROM_CC[r], look.detailsShown);
        ShowItem(IDC_OPER[r], look.detailsShown);
        ShowItem(IDC_COPY_ROW[r], look.copyShown);
        ShowItem(IDC_TO_CH[r], look.copyShown);
        ShowItem(IDC_KEEP[r], look.copyShown);
        ShowItem(IDC_TO_CC[r], look.toCCShown);
        EnableItem(IDC_KEEP[r], look.keepEnabled);
    }
    for (const PairBinding& pair : kPairs) {
        // Example: upper outside and inside both at index 3 (channel 4) disable all four upper
        // apply and keep check boxes.
        const bool differ = this->*pair.outside != this->*pair.inside;
        for (int id : pair.checkIds)
            EnableItem(id, differ);
    }
    for (const PortBinding& port : kPorts) {
        const FILTER_REC* rec = GetCurrentSettings().GetFilters(Byte(port.k));
        // Without a record, the filter button keeps its current text.
        if (rec == nullptr)
            continue;
        const bool marked = FilterBits::RemovesAnything(reinterpret_cast<const unsigned char*>(rec));
        // ".X." marks a port whose filter removes something, "..." one whose filter removes
        // nothing.
        SetItemText(port.filterId, marked ? QStringLiteral(".X.") : QStringLiteral("..."));
    }
}

void CPropPageVirt::OnChange() {
    // Read, adjust by the rules, then show again, so any adjustment the rules make appears in the
    // controls.
    UpdateData(true);
    RefreshControls();
    UpdateData(false);
}

void CPropPageVirt::OnCopyRow(int row) {
    UpdateData(true);
    // row is 1-based, so row 1 uses index 0. To Ch and To CC# take the row's From values.
    m_nToCh[row - 1] = m_nFromCh[row - 1];
    m_nToCC[row - 1] = m_nFromCC[row - 1];
    // Writes straight from the members. This row is written because it now differs from the stored
    // one, unless it already matched.
    ExchangeSettings(true);
    RefreshControls();
    UpdateData(false);
}

void CPropPageVirt::OnFilter(int port) {
    CDlgFilter dlg;
    // No record means no dialog and no refresh.
    const FILTER_REC* rec = GetCurrentSettings().GetFilters(Byte(port));
    if (rec == nullptr)
        return;
    // The dialog edits a copy; the stored record is replaced only when the dialog ends with OK.
    std::memcpy(&dlg.m_filter, rec, sizeof dlg.m_filter);
    // Only k 1, MIDI OUT in kPorts, opens the dialog with m_bOutPort set.
    if (port == 1)
        dlg.m_bOutPort = true;
    if (dlg.DoModal() == ui::IDOK)
        GetCurrentSettings().SetFilters(Byte(port), &dlg.m_filter);
    // Refreshes the page so the filter button's ".X." or "..." follows the record as it now
    // stands.
    UpdateData(true);
    RefreshControls();
    UpdateData(false);
}
