/*
 * Gives each test the global settings and firmware version the page reads, plus helpers that seed
 * and read back the page's records in g_settingsV2. Tests seed records with setCcRecord and
 * setChRecord before Open, then read them with ccRecord and chRecord and inspect controls by id.
 * Looping tests call TearDown themselves and Open again for each case.
 */
#pragma once

#include "appstate/CZERB20App.h"
#include "appstate/CurrentSettings.h"
#include "pages/CPropPageVirt.h"
#include "platform/ui/PropertySheet.h"
#include "settings/SettingsObjects.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The translations page in a sheet of its own, shown, over factory-default version-2 settings.
class VirtPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Firmware 2.4 gives the operation lists all nine entries.
        theApp.m_fwMajor = 2;
        theApp.m_fwMinor = 4;
        g_settingsV2.SetDefaults();
    }

    void TearDown() override {
        // The sheet's window goes before the host widget that parents it.
        sheet.DestroyWindow();
        host.reset();
        // TearDown leaves firmware 2.0, so a loop iteration after a manual TearDown sees six
        // operations unless it sets the version again.
        theApp.m_fwMajor = 2;
        theApp.m_fwMinor = 0;
        g_settingsV2.SetDefaults();
    }

    // Creates the page's window; the settings are read when it becomes active.
    void Open() {
        host = std::make_unique<QWidget>();
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(host.get()));
        // The window is sized to the sheet's size hint, but never smaller than 900 by 500.
        host->resize(sheet.widget()->sizeHint().expandedTo(QSize(900, 500)));
        host->show();
        ASSERT_TRUE(page.HasWindow());
    }

    // qobject_cast yields null when the id does not name a QComboBox, so selection and checked
    // need an id of the right kind.
    QComboBox* combo(int id) const { return qobject_cast<QComboBox*>(page.GetDlgItem(id)); }
    int selection(int id) const { return combo(id)->currentIndex(); }
    bool checked(int id) const { return qobject_cast<QCheckBox*>(page.GetDlgItem(id))->isChecked(); }
    bool visible(int id) const { return page.IsItemVisible(id); }
    bool enabled(int id) const { return page.IsItemEnabled(id); }

    struct CcRec {
        int locat = 0, oper = 0, keep = 0, fromCh = 0, toCh = 0, fromCC = 0, toCC = 0;
        // The defaulted comparison lets EXPECT_EQ compare a whole stored record at once.
        bool operator==(const CcRec&) const = default;
    };
    static CcRec ccRecord(int k) {
        CcRec r;
        g_settingsV2.GetCcXlat(static_cast<uint8_t>(k), r.locat, r.oper, r.keep, r.fromCh, r.toCh, r.fromCC,
                               r.toCC);
        return r;
    }
    static void setCcRecord(int k, const CcRec& r) {
        g_settingsV2.SetCcXlat(static_cast<uint8_t>(k), static_cast<uint8_t>(r.locat), r.oper,
                               static_cast<uint8_t>(r.keep), static_cast<uint8_t>(r.fromCh),
                               static_cast<uint8_t>(r.toCh), static_cast<uint8_t>(r.fromCC),
                               static_cast<uint8_t>(r.toCC));
    }

    struct ChRec {
        int active = 0, keep = 0, from = 0, to = 0;
        bool operator==(const ChRec&) const = default;
    };
    static ChRec chRecord(int k) {
        ChRec r;
        g_settingsV2.GetChXlat(static_cast<uint8_t>(k), r.active, r.keep, r.from, r.to);
        return r;
    }
    static void setChRecord(int k, const ChRec& r) {
        g_settingsV2.SetChXlat(static_cast<uint8_t>(k), static_cast<uint8_t>(r.active),
                               static_cast<uint8_t>(r.keep), static_cast<uint8_t>(r.from),
                               static_cast<uint8_t>(r.to));
    }

    std::unique_ptr<QWidget> host;
    ui::PropertySheet sheet;
    CPropPageVirt page;
};
