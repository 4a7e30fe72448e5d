#pragma once

#include "platform/ui/Dialog.h"
#include "settings/FILTER_REC.h"

// Edits one port's MIDI filter record: a ticked check box removes that message from the port's
// stream. The MIDI OUT form cannot remove system exclusive messages.
class CDlgFilter : public ui::Dialog {
public:
    CDlgFilter();
    ~CDlgFilter() override;

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;

    FILTER_REC m_filter{};
    bool m_bOutPort = false;

private:
    void OnToggleAll();
    void OnToggleChannel(int channel);
    void OnToggleMessage(int row);
    void OnToggleSystem(int bit);
    void OnToggleAllSystem();
    void OnCheck();

    // Check boxes into the record, the change, then the record back into the check boxes.
    void EditRecord(void (*change)(unsigned char*, int), int arg);
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(&m_filter); }
};
