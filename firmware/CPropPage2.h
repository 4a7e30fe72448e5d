#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/PropertyPage.h"

#include <string>

// The firmware page: how to enter programming mode, Verify of the bootloader, the choice of the
// firmware file and the firmware update. Page 0 of the main dialog's sheet.
class CPropPage2 : public ui::PropertyPage {
public:
    CPropPage2();

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnSetActive() override;

    void OnVerify();
    void OnBrowse();
    void OnSourceChange();
    void OnFirmwareSelChange();
    void OnUpgrade();

    void UpdateVisibility();
    // The folder of the running program, with a trailing slash; bundled firmware lives there.
    static std::string GetProgramFolder();
    // Tests put their own folder in place of the program's; empty restores it.
    static void SetProgramFolderForTesting(const std::string& folder);
    void FillFirmwareList();
    void AddFirmwareEntry(const std::string& name);

    std::string m_strStatus;
    std::string m_strFirmwarePath;
    ui::ProgressCtrl m_progress;
    int m_nSource = 0;
    ui::ListBox m_firmwareList;
    int m_bVerified = 0;

private:
    void RunUpdate();
    void EndUpdate();
};
