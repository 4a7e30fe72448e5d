#pragma once

#include "pages/CPropPageCtrl.h"
#include "pages/CPropPageVirt.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <optional>
#include <string>

class EEBASE;

// Timer id of the write indicator, as SetTimer answered it (0: none yet).
extern int g_blinkTimerId;

// The general settings of the box and the transfers of the whole settings image: Read, Write,
// Reset, Open and Save As. Hosts the CTRL pages and the translations page in an inner sheet, and
// blinks the Write button while the settings differ from the copy last read from or written to
// the box.
class CPropPage1 : public ui::PropertyPage {
public:
    CPropPage1();
    ~CPropPage1() override;

    // 1: page to the current settings object; 0: the object to the page.
    void ExchangeSettings(int toSettings);
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnTimer(int timerId) override;

    void OnRead();
    void OnWrite();
    void OnOpen();
    void OnSaveAs();
    void OnReset();
    void OnChange();

    ui::PropertySheet m_sheet;
    CPropPageCtrl m_ctrlPage[2];
    CPropPageVirt m_virtPage;
    int m_bMerge = 0;
    int m_nChnlLwr = 0;
    int m_nChnlUpr = 0;
    int m_nMode = 0;
    ui::ComboBox m_cbMode;
    ui::ComboBox m_cbChnlUpr;
    ui::ComboBox m_cbChnlLwr;
    int m_bBlinkPhase = 0; // next blink colour: 0 red, 1 white
    int m_bBridgeDisable = 0;
    std::string m_strFilePath; // settings file last opened or saved
    std::string m_strTitle;    // the main window's caption without a file name

private:
    void ArrangeInnerPages();

    void TakeSnapshot();
    bool ImagesEqual() const;
    void StartBlinkTimer();
    std::optional<std::string> RunSettingsFileDialog(bool open);
    void SetMainCaption(const std::string& caption);
};
