#pragma once

#include "pages/CPropPageSwitch.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <string>
#include <vector>

// One CTRL jack: the expression pedal's channel, controller number, curve and heel calibration,
// and an inner sheet with the jack's TIP and RING footswitch pages.
class CPropPageCtrl : public ui::PropertyPage {
public:
    CPropPageCtrl();
    ~CPropPageCtrl() override;

    void ExchangeSettings(bool toSettings);
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    void OnChange();
    void OnCalibrate();

    ui::PropertySheet m_sheet;
    CPropPageSwitch m_switchPage[2]; // [0] TIP, [1] RING
    int m_nChannel = 0;
    int m_nCC = 0;
    int m_nCtrl = 0; // 0 = CTRL1, 1 = CTRL2; set by the owner before the window is created
    ui::ComboBox m_cbChannel;
    ui::ComboBox m_cbCC;
    int m_nCurve = 0;
    int m_nHeelCalib = 64;

private:
    void FillList(int id, const std::vector<std::string>& texts);
};
