#pragma once

#include "appstate/CMainDialogBase.h"
#include "firmware/CPropPage2.h"
#include "pages/CPropPage1.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"

#include <QIcon>

// The program's only top-level window: connects, disconnects and switches the off-line mode,
// and hosts the main sheet with the firmware page (always page 0) and the config page (page 1
// while connected to normal firmware or off-line).
class CZERB20Dlg : public ui::Dialog, public CMainDialogBase {
public:
    CZERB20Dlg();
    ~CZERB20Dlg() override;

    bool OnInitDialog() override;
    void OnSysCommand(int command) override;
    void OnConnect() override;
    void OnOffline();

    CPropPage1 m_configPage;
    CPropPage2 m_firmwarePage;
    ui::PropertySheet m_sheet;
    QIcon m_hIcon;

private:
    // Back to the not-connected look: the sheet hidden with the firmware page only, the hint shown.
    void ShowNotConnected();
};
