#pragma once

#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "pages/CPropPageSwitch.h"
#include "platform/ui/PropertySheet.h"
#include "res/SwitchPageTemplate.h"
#include "settings/SettingsObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The TIP and RING pages of CTRL1 in a sheet of their own, as a CTRL page holds them, over
// factory-default settings of the layout the firmware version selects.
class SwitchPageFixture : public ::testing::Test {
protected:
    static constexpr int kTip = 0;
    static constexpr int kRing = 1;

    void SetUp() override {
        UseFirmware(2);
        g_settingsV1.SetDefaults();
        g_settingsV2.SetDefaults();
        for (int s : {kTip, kRing}) {
            pages[s].m_nSwitch = s;
            pages[s].m_nCtrl = 0;
        }
    }

    void TearDown() override {
        sheet.DestroyWindow();
        host.reset();
        UseFirmware(2);
        theApp.m_fwMinor = 0;
        g_settingsV1 = EEPROM_DATA_V1{};
        g_settingsV2.SetDefaults();
    }

    static void UseFirmware(int major) {
        theApp.m_fwMajor = static_cast<uint8_t>(major);
        theApp.m_fwMinor = 1;
    }

    static EEBASE& settings() { return GetCurrentSettings(); }

    // Creates the sheet's window with the given page showing; the other page has no window yet.
    void Open(int startSwitch = kTip) {
        // The host is on screen first, as the CTRL page is when its sheet shows a page.
        host = std::make_unique<QWidget>();
        host->resize(700, 260);
        host->show();
        sheet.AddPage(&pages[kTip]);
        sheet.AddPage(&pages[kRing]);
        sheet.SetActivePage(startSwitch);
        ASSERT_TRUE(sheet.Create(host.get()));
        host->resize(sheet.widget()->sizeHint().expandedTo(QSize(640, 220)));
        ASSERT_TRUE(pages[startSwitch].HasWindow());
    }

    void Show(int s) { ASSERT_TRUE(sheet.SetActivePage(s)); }

    CPropPageSwitch& tip() { return pages[kTip]; }
    CPropPageSwitch& ring() { return pages[kRing]; }

    QComboBox* combo(int s, int id) { return qobject_cast<QComboBox*>(pages[s].GetDlgItem(id)); }
    int selection(int s, int id) { return combo(s, id)->currentIndex(); }
    bool checked(int s, int id) { return qobject_cast<QCheckBox*>(pages[s].GetDlgItem(id))->isChecked(); }
    bool visible(int s, int id) { return pages[s].IsItemVisible(id); }
    bool enabled(int s, int id) { return pages[s].IsItemEnabled(id); }
    QString text(int s, int id) { return pages[s].GetItemText(id); }

    std::unique_ptr<QWidget> host;
    ui::PropertySheet sheet;
    CPropPageSwitch pages[2];
};
