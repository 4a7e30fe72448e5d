#pragma once

#include "platform/ui/PropertyPage.h"
#include "res/TranslationsPageTemplate.h"

// The translations page of a version-2 box: per port pair the channel translation with its apply
// and keep flags and a filter per port, six controller-number rows and the MIDI out delay. Values
// live in the current settings object; the page holds them only as control values.
class CPropPageVirt : public ui::PropertyPage {
public:
    CPropPageVirt();
    ~CPropPageVirt() override;

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // true: members into the current settings object; false: the object into the members.
    void ExchangeSettings(bool save);
    void RefreshControls();

    static constexpr int kRows = res::virt::kCcRows;

    int m_nUprOutsideCh = 0;
    int m_nLwrOutsideCh = 0;
    int m_nMidiOutsideCh = 0;
    int m_nUprInsideCh = 0;
    int m_nLwrInsideCh = 0;
    int m_nMidiInsideCh = 0;
    int m_bUprInApply = 0;
    int m_bUprOutApply = 0;
    int m_bLwrInApply = 0;
    int m_bLwrOutApply = 0;
    int m_bMidiInApply = 0;
    int m_bMidiOutApply = 0;
    int m_nPoint[kRows] = {};
    int m_nFromCh[kRows] = {};
    int m_nFromCC[kRows] = {};
    int m_nToCh[kRows] = {};
    int m_nToCC[kRows] = {};
    int m_bKeep[kRows] = {};
    int m_nOper[kRows] = {};
    int m_bMidiInKeep = 0;
    int m_bMidiOutKeep = 0;
    int m_bLwrInKeep = 0;
    int m_bLwrOutKeep = 0;
    int m_bUprInKeep = 0;
    int m_bUprOutKeep = 0;
    int m_nSendDelay = 0;

private:
    void OnChange();
    void OnCopyRow(int row); // row 1-6
    void OnFilter(int port); // port k 0-5
    void FillLists();
};
