/*
 * Shows a filter record as check boxes and edits it through FilterBits. Every button goes through
 * the record: the check boxes are read into m_filter, the change is applied, and the record is
 * written back, so toggles of whole rows, columns or the system bits see the user's latest ticks.
 * For the MIDI OUT port the SysEx box is disabled and its bit cleared on OK.
 */
#include "dialogs/CDlgFilter.h"

#include "dialogs/FilterBits.h"
#include "platform/ui/DataExchange.h"
#include "res/FilterDialogTemplate.h"

using namespace res::filter;

CDlgFilter::CDlgFilter() : ui::Dialog(res::FilterDialogTemplate()) {
    OnClicked(IDC_TOGGLE_ALL, [this] { OnToggleAll(); });
    // Column buttons are numbered from channel 1, row and system buttons from 0.
    for (int ch = 1; ch <= kChannels; ++ch)
        OnClicked(IDC_FIRST_COLUMN + ch - 1, [this, ch] { OnToggleChannel(ch); });
    for (int r = 0; r < kMessageRows; ++r)
        OnClicked(IDC_FIRST_ROW + r, [this, r] { OnToggleMessage(r); });
    for (int b = 0; b < kSystemRows; ++b)
        OnClicked(IDC_FIRST_SYSTEM + b, [this, b] { OnToggleSystem(b); });
    OnClicked(IDC_ALL_SYSTEM, [this] { OnToggleAllSystem(); });
    for (int r = 0; r < kMessageRows; ++r)
        for (int ch = 1; ch <= kChannels; ++ch)
            OnClicked(ChannelCheckId(r, ch), [this] { OnCheck(); });
    for (int b = 0; b < kSystemRows; ++b)
        OnClicked(SystemCheckId(b), [this] { OnCheck(); });
}

CDlgFilter::~CDlgFilter() = default;

namespace {
void ExchangeBit(ui::DataExchange& dx, int id, unsigned char* rec, int byte, int bit) {
    // The current bit seeds state; when loading, Check shows it, and when saving Check reads the
    // box, of which only the low bit is stored.
    int state = FilterBits::Get(rec, byte, bit) ? 1 : 0;
    dx.Check(id, state);
    if (dx.IsSaving())
        FilterBits::Set(rec, byte, bit, state & 1);
}
} // namespace

void CDlgFilter::DoDataExchange(ui::DataExchange& dx) {
    ui::Dialog::DoDataExchange(dx);
    unsigned char* rec = Bytes();
    for (int r = 0; r < kMessageRows; ++r) {
        for (int ch = 1; ch <= kChannels; ++ch)
            ExchangeBit(dx, ChannelCheckId(r, ch), rec, FilterBits::ChannelByte(r, ch),
                        FilterBits::ChannelBit(ch));
    }
    for (int b = 0; b < kSystemRows; ++b)
        ExchangeBit(dx, SystemCheckId(b), rec, FilterBits::kSystemByte, b);
}

bool CDlgFilter::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    if (m_bOutPort) {
        EnableItem(SystemCheckId(FilterBits::kSysExBit), false);
        ShowItem(IDC_SYSEX_NOTE, true);
    }
    return true;
}

void CDlgFilter::OnOK() {
    UpdateData(true);
    if (m_bOutPort) {
        // Cleared on OK whatever the loaded record held, then shown cleared before the dialog
        // closes.
        FilterBits::Set(Bytes(), FilterBits::kSystemByte, FilterBits::kSysExBit, false);
        UpdateData(false);
    }
    ui::Dialog::OnOK();
}

void CDlgFilter::EditRecord(void (*change)(unsigned char*, int), int arg) {
    // Reading first keeps ticks made since the last exchange; without it the change would act on
    // stale bits and the write-back would erase those ticks.
    UpdateData(true);
    change(Bytes(), arg);
    UpdateData(false);
}

void CDlgFilter::OnToggleAll() {
    EditRecord([](unsigned char* rec, int) { FilterBits::ToggleAllChannels(rec); }, 0);
}

void CDlgFilter::OnToggleChannel(int channel) {
    EditRecord(FilterBits::ToggleChannel, channel);
}

void CDlgFilter::OnToggleMessage(int row) {
    EditRecord(FilterBits::ToggleMessage, row);
}

void CDlgFilter::OnToggleSystem(int bit) {
    EditRecord(FilterBits::ToggleSystem, bit);
}

void CDlgFilter::OnToggleAllSystem() {
    EditRecord([](unsigned char* rec, int) { FilterBits::ToggleAllSystem(rec); }, 0);
}

void CDlgFilter::OnCheck() {
    UpdateData(true);
    UpdateData(false);
}
