#pragma once

#include "appstate/CZERB20App.h"
#include "pages/CPropPage1.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "tests/gui/support/UiTesting.h"
#include "settings/SettingsObjects.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>

#include <memory>
#include <vector>

namespace configtest {

inline const QString kMainCaption = "ZERB-20 Assistant V3.00";

// The main window's part in these tests: a caption and a sheet that holds the config page.
inline const ui::DialogTemplate& HostTemplate() {
    static const ui::DialogTemplate t{
        .id = 9000, .caption = kMainCaption, .cx = 472, .cy = 348, .controls = {}};
    return t;
}

// A version-2 image whose every general and pedal field differs from the defaults.
inline std::vector<uint8_t> SampleImageV2() {
    EEPROM_DATA_V2 sample;
    sample.SetDefaults();
    sample.SetMergeFlag(1);
    sample.SetZerbMode(3);
    sample.SetMustangChnlUpr(15);
    sample.SetMustangChnlLwr(4);
    sample.SetExprChnl(0, 5);
    sample.SetExprCC(0, 74);
    sample.SetExprCurve(0, 2);
    sample.SetExprHeelCalib(0, 40);
    sample.SetExprChnl(1, 9);
    sample.SetExprCC(1, 0);
    sample.SetExprCurve(1, 5);
    sample.SetExprHeelCalib(1, 100);
    sample.BuildSwitchMessages();
    return {sample.GetImage(), sample.GetImage() + sample.GetImageSize()};
}

inline std::vector<uint8_t> SampleImageV1() {
    EEPROM_DATA_V1 sample;
    sample.SetDefaults();
    sample.SetMergeFlag(1);
    sample.SetZerbMode(2);
    sample.SetMustangChnlUpr(7);
    sample.SetMustangChnlLwr(11);
    sample.SetExprChnl(0, 3);
    sample.SetExprCC(0, 11);
    sample.BuildSwitchMessages();
    return {sample.GetImage(), sample.GetImage() + sample.GetImageSize()};
}

inline std::vector<uint8_t> ImageOf(EEBASE& settings) {
    return {settings.GetImage(), settings.GetImage() + settings.GetImageSize()};
}

// The selection index a drop-down list shows; -1 without a selection or without the control.
inline int Selection(ui::Window& window, int id) {
    auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(id));
    return combo ? combo->currentIndex() : -2;
}

inline int EntryCount(ui::Window& window, int id) {
    auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(id));
    return combo ? combo->count() : -1;
}

inline QString EntryText(ui::Window& window, int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(window.GetDlgItem(id));
    return combo ? combo->itemText(index) : QString();
}

// The program's global state as at start-up, with the box's version bytes of the test.
inline void ResetGlobals(uint8_t fwMajor, uint8_t fwMinor, bool offline) {
    theApp.m_fwMajor = fwMajor;
    theApp.m_fwMinor = fwMinor;
    theApp.m_blMajor = 0;
    theApp.m_blMinor = 0;
    theApp.m_offline = offline ? 1 : 0;
    g_settingsV2.SetDefaults();
    g_deviceSettingsV2.SetDefaults();
    std::fill_n(g_settingsV1.GetImage(), g_settingsV1.GetImageSize(), uint8_t{0});
    std::fill_n(g_deviceSettingsV1.GetImage(), g_deviceSettingsV1.GetImageSize(), uint8_t{0});
    g_blinkTimerId = 0;
}

// The config page in a main sheet of a stand-in main window, with scripted message boxes, file
// dialogs and profile, and (on-line) a simulated box on the loopback backend.
class ConfigPageFixture : public ::testing::Test {
protected:
    void TearDown() override {
        m_sheet.DestroyWindow();
        m_host.DestroyWindow();
        ui::setMainWindow(nullptr);
    }

    // Connects to a box with the given firmware, presets its memory, and shows the page.
    void ShowOnline(uint8_t fwMajor, const std::vector<uint8_t>& memory, uint8_t fwMinor = 0) {
        ResetGlobals(fwMajor, fwMinor, false);
        m_box.reset();
        m_box = std::make_unique<sim::LoopbackBox>(sim::BoxConfig{.fwMajor = fwMajor, .fwMinor = fwMinor});
        m_box->Box().SetMemory(memory);
        m_box->OpenCommunicator();
        ShowPage();
        ASSERT_TRUE(m_boxes.requests().empty()) << m_boxes.texts().front().toStdString();
    }

    void ShowOffline() {
        ResetGlobals(2, 1, true);
        ShowPage();
    }

    void ShowPage() {
        ui::setMainWindow(&m_host);
        if (!m_host.HasWindow()) {
            ASSERT_TRUE(m_host.Create());
        }
        m_host.SetWindowText(m_hostCaption);
        if (m_sheet.GetPageIndex(&m_page) < 0)
            m_sheet.AddPage(&m_page);
        if (!m_sheet.HasWindow()) {
            ASSERT_TRUE(m_sheet.Create(m_host));
        }
        m_host.ShowWindow(true);
        m_sheet.SetActivePage(&m_page);
        ASSERT_TRUE(m_page.HasWindow());
    }

    // The main dialog's removal of the page (disconnect, leaving off-line mode).
    void RemovePage() { m_sheet.RemovePage(&m_page); }

    CPropPageCtrl& CtrlPage(int index) {
        m_page.m_sheet.SetActivePage(index);
        return m_page.m_ctrlPage[index];
    }

    QColor WriteFace() {
        ui::Button write;
        write.Attach(m_page.GetDlgItem(1111));
        return write.GetFaceColor();
    }

    std::vector<uint8_t> BoxMemory(size_t size) {
        const auto memory = m_box->Box().Memory();
        return {memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(size)};
    }

    // A reply is taken as soon as it is there; a test of a silent box shortens the real wait.
    void ExpectSilentBox() { m_realPause = std::chrono::milliseconds(1); }
    std::atomic<std::chrono::milliseconds> m_realPause{std::chrono::milliseconds(50)};
    sim::ScopedReplyTiming m_timing{75, 1000, [this] { sim::WaitForMessage(m_realPause.load()); }};
    ui::testing::ScriptedMessageBoxes m_boxes;
    ui::testing::ScriptedFileDialogs m_files;
    ui::testing::MemoryProfileStore m_profile;
    QTemporaryDir m_dir;
    QString m_hostCaption = kMainCaption;
    ui::Dialog m_host{HostTemplate()};
    CPropPage1 m_page;
    ui::PropertySheet m_sheet;
    std::unique_ptr<sim::LoopbackBox> m_box;
};

} // namespace configtest
