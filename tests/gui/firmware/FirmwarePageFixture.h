#pragma once

#include "appstate/CMainDialogBase.h"
#include "firmware/CPropPage2.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/PropertySheet.h"
#include "tests/gui/support/UiTesting.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/ReplyTimingOverride.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// The main dialog as the firmware page sees it: the page in a sheet, the bootloader version of
// the last connect, and a Connect button that closes an open link.
class FakeMainDialog : public ui::Dialog, public CMainDialogBase {
public:
    explicit FakeMainDialog(CPropPage2& page);
    bool OnInitDialog() override;
    void OnConnect() override;

    ui::PropertySheet m_sheet;
    int m_connects = 0;
};

// A box in programming mode on the loopback backend, the page in a shown main dialog, scripted
// message boxes and file dialogs, and a program folder of its own.
class FirmwarePageTest : public testing::Test {
protected:
    FirmwarePageTest();
    ~FirmwarePageTest() override;

    void Verify();
    // A file in the program folder.
    std::string AddFile(const std::string& name, const std::string& content);
    std::vector<std::string> ListEntries();
    // Verify, then pick a file of the program folder written with the content, then Upgrade.
    void UpgradeWith(const std::string& hexText);
    // Flash addresses of a command's requests in order, a request repeated by a further
    // attempt counted once.
    std::vector<uint32_t> AddressesOf(uint8_t command);
    // Requests of a command the box received, repeated attempts included.
    std::vector<std::vector<uint8_t>> RequestsOf(uint8_t command);
    std::vector<QString> Texts() { return m_boxes.texts(); }
    bool Checked(int id);
    void Screenshot(const QString& name);

    std::filesystem::path m_folder;
    sim::LoopbackBox m_box;
    std::unique_ptr<sim::ScopedReplyTiming> m_timing;
    ui::testing::ScriptedMessageBoxes m_boxes;
    ui::testing::ScriptedFileDialogs m_files;
    CPropPage2 m_page;
    FakeMainDialog m_dialog;
};
