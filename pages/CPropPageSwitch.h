#pragma once

#include "platform/ui/PropertyPage.h"

#include <cstdint>
#include <functional>

class EEBASE;

// One switch (TIP or RING) of the dual footswitch at a CTRL jack. The page keeps no settings of
// its own: every change goes straight to the current settings object and the page reloads.
class CPropPageSwitch : public ui::PropertyPage {
public:
    CPropPageSwitch();
    ~CPropPageSwitch() override;

    // Reloads the members from the settings, shows the command's controls, applies the mirror
    // rule and rebuilds the switch messages.
    void RefreshFromSettings();

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // A refresh that ran while the page could not be seen (its CTRL page still being built or
    // hidden) is done again now, so the mirror text and the copy to RING are there when it shows.
    void OnShownOnScreen() override;

    int m_nCommand = 0;
    int m_nSwitch = 0; // 0 TIP, 1 RING
    int m_nCtrl = 0;   // set by the CTRL page before the window is created
    int m_nType = 0;
    int m_nChannel = 0;
    int m_nValue1 = 0;
    int m_nOnValue = 0;
    int m_nOffValue = 0;
    int m_bLatched = 0;
    int m_bInvert = 0;
    int m_bRepeat = 0;
    int m_nRangeMin = 0;
    int m_nRangeMax = 0;
    int m_bMirror = 0;

private:
    void OnCommandChange();
    void OnChange();
    void OnValue1Change();
    void OnOnValueChange();
    void OnOffValueChange();
    void OnLatched();
    void OnInvert();
    void OnAutoRepeat();
    void OnRangeMinChange();
    void OnRangeMaxChange();
    void OnMirror();
    void OnCustomMidiOn();
    void OnCustomMidiOff();

    // Save the controls, write one field, reload the page.
    void ApplyChange(const std::function<void(EEBASE&, std::uint8_t ctrl, std::uint8_t sw)>& write);
    void EditCustomMidi(bool onList);

    void LoadMembers(EEBASE& settings);
    void ShowCommandControls(EEBASE& settings);
    void EnableControls(bool locked, bool layout2);
    void ApplyMirror(EEBASE& settings);
    bool IsOnScreen() const;
    bool IsMirrorOnScreen() const;
    void CopyToOtherSwitch(EEBASE& settings);

    bool m_bRefreshedOffScreen = false;
};
