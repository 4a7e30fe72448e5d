/*
 * Drives the firmware page through the fixture. The tests cover Verify against the simulated box,
 * the list built from the program folder, the choice between list and other file, and Browse.
 * Upgrade is run with hex images built by HexText. Results are checked against the box's recorded
 * requests, its flash, the message box texts and the end steps: the link closed, one connect and
 * the status cleared. Faults injected into the box make replies silent, late or wrongly echoed,
 * make the port vanish or leave stuck cells in flash.
 */
#include "FirmwarePageFixture.h"

#include "HexText.h"
#include "appstate/CZERB20App.h"
#include "link/CMIDICommunicator.h"
#include "link/NibblePacking.h"
#include "link/SysExProtocol.h"
#include "res/FirmwarePage.h"
#include "tests/support/WatchedFifo.h"

#include <QEvent>
#include <QProgressBar>
#include <QRegularExpression>

#include <array>
#include <chrono>
#include <fstream>

using namespace HexText;

namespace {
// Despite its name, this holds a file name only; AddFile joins it with the program folder.
const std::string kExampleFolderPath = "ZERB-20_V3.00_i_KatMKII_MS3.hex";

// Every fourth byte (i % 4 == 3) is 0, matching what the box reads back there. The other bytes are
// the low 8 bits of i * 13 + 5. For example, 0x2800 gives 5 and 0x2801 gives 0x12.
uint8_t Pattern(uint32_t i) {
    return i % 4 == 3 ? 0 : static_cast<uint8_t>(i * 13 + 5);
}
// The box keeps a row at twice its program address, so a row starting at an odd image byte
// lands one byte lower: image bytes 0x2A04 + 4k meet the box's phantom bytes and must be 0.
uint8_t OddRunPattern(uint32_t i) {
    // This keeps Pattern's zeros at i % 4 == 3 and adds zeros at i % 4 == 0. For example, 0x2A04
    // gives 0.
    return i % 4 == 0 ? 0 : Pattern(i);
}
uint8_t PhantomTwelve(uint32_t i) {
    // This puts 0x12 in exactly the bytes the box reads back as 0, so every one of them is
    // reported wrong.
    return i % 4 == 3 ? 0x12 : Pattern(i);
}
uint8_t Twelve(uint32_t i) {
    // Unlike Pattern, this is 0x12 at every non-zero byte, so flash shows which of the two files
    // was written. At 0x2800, Pattern gives 5 and Twelve gives 0x12.
    return i % 4 == 3 ? 0 : 0x12;
}

struct FlashRequest {
    uint8_t count;
    uint32_t address;
};

FlashRequest Params(const std::vector<uint8_t>& request) {
    // The count is one packed byte at SYSEX_PARAM_POS. The 24-bit address starts two positions
    // later, the same offset AddressesOf reads.
    return {UnpackByte(&request[SYSEX_PARAM_POS]), UnpackAddress24(&request[SYSEX_PARAM_POS + 2])};
}

std::vector<ui::Buttons> ButtonsOf(const ui::testing::ScriptedMessageBoxes& boxes) {
    std::vector<ui::Buttons> buttons;
    // The buttons are kept in the order the boxes were shown.
    for (const ui::MessageBoxRequest& request : boxes.requests())
        buttons.push_back(request.buttons);
    return buttons;
}

std::string PrintableRect(const QRect& r) {
    // Prints the rectangle as width x height + x + y, for example 390x265+0+0.
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

std::array<uint8_t, 256> WrittenRow(const std::vector<uint8_t>& request) {
    // The row starts zeroed; the packed row data begins 8 positions past SYSEX_PARAM_POS.
    std::array<uint8_t, 256> row{};
    UnpackBytes(&request[SYSEX_PARAM_POS + 8], row);
    return row;
}
} // namespace

TEST_F(FirmwarePageTest, ActivationShowsOnlyTheVerifyRow) {
    // Before any Verify, only the status, Verify and steps controls are shown, and no text is
    // clipped.
    EXPECT_TRUE(m_page.HasWindow());
    EXPECT_EQ(m_page.m_strStatus, "");
    for (int id : {res::IDC_FW_SOURCE_LIST, res::IDC_FW_SOURCE_OTHER, res::IDC_FW_LIST, res::IDC_FW_PATH,
                   res::IDC_FW_BROWSE, res::IDC_FW_UPGRADE, res::IDC_FW_PROGRESS})
        EXPECT_FALSE(m_page.IsItemVisible(id)) << id;
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_STATUS));
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_VERIFY));
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_STEPS)) << "no connect yet: the dialog's version is 0.0";
    Screenshot("firmware-page-start");
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});
}

TEST_F(FirmwarePageTest, EveryActivationStartsUnverified) {
    AddFile(kExampleFolderPath, "");
    Verify();
    ASSERT_EQ(m_page.m_bVerified, 1);
    m_page.OnSetActive();
    // OnSetActive resets verification and the status and hides the upgrade controls. The list
    // entries stay.
    EXPECT_EQ(m_page.m_bVerified, 0);
    EXPECT_EQ(m_page.m_strStatus, "");
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_STATUS), "");
    for (int id : {res::IDC_FW_SOURCE_LIST, res::IDC_FW_LIST, res::IDC_FW_UPGRADE, res::IDC_FW_PROGRESS})
        EXPECT_FALSE(m_page.IsItemVisible(id)) << id;
    EXPECT_EQ(m_page.m_firmwareList.GetCount(), 1) << "the list keeps its entries while hidden";
}

TEST_F(FirmwarePageTest, StepsFollowTheMainDialogsBootloaderVersion) {
    // The steps text follows the dialog's own m_blMajor: hidden at 1, shown at 0 after
    // UpdateVisibility. Verify leaves it alone, because it writes theApp's copies, not the
    // dialog's.
    m_dialog.m_blMajor = 1;
    m_page.OnSetActive();
    EXPECT_FALSE(m_page.IsItemVisible(res::IDC_FW_STEPS));
    Verify();
    EXPECT_FALSE(m_page.IsItemVisible(res::IDC_FW_STEPS));
    m_dialog.m_blMajor = 0;
    m_page.UpdateVisibility();
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_STEPS));
}

TEST_F(FirmwarePageTest, VerifyFindsTheBootloader) {
    // All four values are preset to 9, so the checks below prove that Verify wrote them.
    theApp.m_fwMajor = theApp.m_fwMinor = theApp.m_blMajor = theApp.m_blMinor = 9;
    AddFile("ZERB-20_V3.00_a_MustangV2.hex", "");
    Verify();
    EXPECT_EQ(m_page.m_strStatus, "OK - BL V1.2, FW V3.0");
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_STATUS), "OK - BL V1.2, FW V3.0");
    EXPECT_EQ(m_page.m_bVerified, 1);
    EXPECT_EQ(theApp.m_fwMajor, 3);
    EXPECT_EQ(theApp.m_fwMinor, 0);
    EXPECT_EQ(theApp.m_blMajor, 1);
    EXPECT_EQ(theApp.m_blMinor, 2);
    EXPECT_EQ(m_dialog.m_blMajor, 0) << "the main dialog's copies are not touched";
    for (int id : {res::IDC_FW_SOURCE_LIST, res::IDC_FW_SOURCE_OTHER, res::IDC_FW_LIST, res::IDC_FW_UPGRADE,
                   res::IDC_FW_PROGRESS, res::IDC_FW_UPGRADE_HINT})
        EXPECT_TRUE(m_page.IsItemVisible(id)) << id;
    for (int id : {res::IDC_FW_PATH, res::IDC_FW_BROWSE, res::IDC_FW_OTHER_HINT})
        EXPECT_FALSE(m_page.IsItemVisible(id)) << id;
    EXPECT_TRUE(Texts().empty());
    Screenshot("firmware-page-verified");
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});
}

TEST_F(FirmwarePageTest, VerifyFailures) {
    // Normal firmware answering.
    m_box.Box().SetMode(sim::BoxMode::Firmware);
    Verify();
    EXPECT_EQ(m_page.m_strStatus, "ERROR: ZERB-20 NOT IN PROGRAMMING MODE!");
    EXPECT_EQ(m_page.m_bVerified, 0);
    EXPECT_FALSE(m_page.IsItemVisible(res::IDC_FW_UPGRADE));
    Screenshot("firmware-page-not-programming-mode");
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});

    // A silent box after a successful Verify: the controls stay, the status refuses Upgrade.
    m_box.Box().SetMode(sim::BoxMode::Bootloader);
    Verify();
    ASSERT_EQ(m_page.m_bVerified, 1);
    m_box.Box().AddFault({.fault = sim::Fault::NoReply, .times = -1});
    Verify();
    EXPECT_EQ(m_page.m_strStatus, "ERROR!");
    EXPECT_EQ(m_page.m_bVerified, 1);
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_UPGRADE));
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    ui::testing::click(m_page, res::IDC_FW_BROWSE);
    EXPECT_EQ(Texts(),
              (std::vector<QString>{"Please verify the connection!", "Please verify the connection!"}));
    EXPECT_TRUE(m_files.requests().empty());

    // The link closed.
    m_boxes.clear();
    g_communicator.Close();
    // With the link closed, Verify sends nothing; the request count taken here must not change.
    const std::size_t requests = m_box.Box().Requests().size();
    Verify();
    EXPECT_EQ(Texts(), std::vector<QString>{"Error: Communication is closed"});
    EXPECT_EQ(m_page.m_strStatus, "ERROR!");
    EXPECT_EQ(m_box.Box().Requests().size(), requests);
}

TEST_F(FirmwarePageTest, ListIsSortedAndAnnotated) {
    // The V2.2 file is left out of the list. Known names get a tab and a description. The first
    // entry is selected, and its path becomes the firmware path.
    AddFile("ZERB-20_V3.00_a_MustangV2.hex", "");
    AddFile(kExampleFolderPath, "");
    AddFile("ZERB-20_V2.2.hex", "");
    AddFile("custom3.00.hex", "");
    Verify();
    EXPECT_EQ(ListEntries(),
              (std::vector<std::string>{
                  "custom3.00",
                  "ZERB-20_V3.00_i_KatMKII_MS3\t(Recommended firmware for Katana MKII.x and Boss MS-3)",
                  "ZERB-20_V3.00_a_MustangV2\t(Recommended firmware for MustangV2)"}));
    EXPECT_EQ(m_page.m_firmwareList.GetCurSel(), 0);
    EXPECT_EQ(m_page.m_strFirmwarePath, (m_folder / "custom3.00.hex").string());
    ui::testing::chooseListEntry(m_page, res::IDC_FW_LIST, 1);
    EXPECT_EQ(m_page.m_strFirmwarePath, (m_folder / kExampleFolderPath).string());
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH).toStdString(), m_page.m_strFirmwarePath);
    Screenshot("firmware-page-list");
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});
}

// The path follows the row the user clicked, whichever row was selected before, and
// "Other firmware file" then shows it.
TEST_F(FirmwarePageTest, PathFollowsEveryClickedRow) {
    // The index in this array is the list row; the loop asserts that for each row.
    const std::string names[] = {"custom3.00", "ZERB-20_V3.00_i_KatMKII_MS3", "ZERB-20_V3.00_a_MustangV2"};
    for (const std::string& name : names)
        AddFile(name + ".hex", "");
    Verify();
    ASSERT_EQ(m_page.m_firmwareList.GetCount(), 3);
    // The order reaches every row, returns to row 0 and repeats rows, so each click leaves a
    // different selected row.
    for (int row : {1, 2, 0, 2, 1}) {
        // A left click in the middle of the row's rectangle in the list's viewport.
        ui::testing::chooseListEntry(m_page, res::IDC_FW_LIST, row);
        const std::string path = (m_folder / (names[row] + ".hex")).string();
        EXPECT_EQ(m_page.m_firmwareList.GetCurSel(), row);
        EXPECT_EQ(m_page.m_strFirmwarePath, path) << "clicked row " << row;
        EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH).toStdString(), path) << "clicked row " << row;
    }
    ui::testing::saveShotIfAsked(m_dialog.widget(), QStringLiteral("firmware-page-clicked-row"));
    ui::testing::mouseClick(m_page, res::IDC_FW_SOURCE_OTHER);
    // Row 1 was clicked last, so the other-file path shows names[1].
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH).toStdString(), (m_folder / (names[1] + ".hex")).string());
    ui::testing::saveShotIfAsked(m_dialog.widget(), QStringLiteral("firmware-page-other-file-after-click"));
}

// The file of the clicked row is the one the box receives, not the one selected before.
TEST_F(FirmwarePageTest, UpgradeWritesTheClickedFile) {
    // The two files hold different bytes over 0x2800 to 0x2A00 (two 256-byte rows), so flash shows
    // which one was written.
    AddFile(kExampleFolderPath, Span(0x2800, 0x2800 + 2 * 256, Pattern) + End());
    AddFile("ZERB-20_V3.00_a_MustangV2.hex", Span(0x2800, 0x2800 + 2 * 256, Twelve) + End());
    Verify();
    // Row 1 is the MustangV2 file, listed after the KatMKII one, so flash must hold Twelve.
    ui::testing::chooseListEntry(m_page, res::IDC_FW_LIST, 1);
    m_boxes.clear();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    EXPECT_EQ(Texts(), std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    for (uint32_t i = 0x2800; i < 0x2A00; ++i)
        ASSERT_EQ(m_box.Box().FlashAt(i), Twelve(i)) << i;
}

// File names are bytes: a name that is not UTF-8, in a program folder whose name is not UTF-8
// either, shows as well as it can and is written from the very file that was listed.
TEST_F(FirmwarePageTest, NamesThatAreNotUtf8AreListedAndWritten) {
    // The folder name ends in the bytes 0xFF 0xFE, which are not valid UTF-8.
    const std::filesystem::path folder = m_folder / "programs-\xff\xfe";
    std::filesystem::create_directory(folder);
    CPropPage2::SetProgramFolderForTesting(folder.string());
    const std::string latin1 = "ZERB-20_V3.00_caf\xe9"; // é as one byte
    std::ofstream(folder / (latin1 + ".hex"), std::ios::binary)
        << Span(0x2800, 0x2800 + 2 * 256, Pattern) + End();
    std::ofstream(folder / "ZERB-20_V3.00_a_MustangV2.hex", std::ios::binary)
        << Span(0x2800, 0x2800 + 2 * 256, Twelve) + End();
    Verify();
    // The display puts U+FFFD in place of the lone byte. The path checked below still holds the
    // raw byte.
    EXPECT_EQ(ListEntries(),
              (std::vector<std::string>{"ZERB-20_V3.00_caf\uFFFD",
                                        "ZERB-20_V3.00_a_MustangV2\t(Recommended firmware for MustangV2)"}));
    // Clicking row 1 first makes the click on row 0 a real change of selection.
    ui::testing::chooseListEntry(m_page, res::IDC_FW_LIST, 1);
    ui::testing::chooseListEntry(m_page, res::IDC_FW_LIST, 0);
    EXPECT_EQ(m_page.m_strFirmwarePath, (folder / (latin1 + ".hex")).string());
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH), QString::fromStdString(m_page.m_strFirmwarePath));
    ui::testing::saveShotIfAsked(m_dialog.widget(), QStringLiteral("firmware-page-name-not-utf8"));
    m_boxes.clear();

    ui::testing::mouseClick(m_page, res::IDC_FW_UPGRADE);

    EXPECT_EQ(Texts(), std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    // Pattern in flash proves the bytes came from the Latin-1 file, not the MustangV2 one.
    for (uint32_t i = 0x2800; i < 0x2A00; ++i)
        ASSERT_EQ(m_box.Box().FlashAt(i), Pattern(i)) << i;
}

TEST_F(FirmwarePageTest, OtherFileAndBrowse) {
    AddFile(kExampleFolderPath, "");
    Verify();
    const std::string listPath = m_page.m_strFirmwarePath;
    ui::testing::click(m_page, res::IDC_FW_SOURCE_OTHER);
    EXPECT_EQ(m_page.m_nSource, 1);
    EXPECT_FALSE(m_page.IsItemVisible(res::IDC_FW_LIST));
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_BROWSE));
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH).toStdString(), listPath);

    // A cancelled dialog (nullopt) leaves the path as it was.
    m_files.Answer(std::nullopt);
    ui::testing::click(m_page, res::IDC_FW_BROWSE);
    EXPECT_EQ(m_page.m_strFirmwarePath, listPath) << "cancelled";
    m_files.Answer(QStringLiteral("/elsewhere/new.hex"));
    ui::testing::click(m_page, res::IDC_FW_BROWSE);
    EXPECT_EQ(m_page.m_strFirmwarePath, "/elsewhere/new.hex");
    ASSERT_EQ(m_files.requests().size(), 2u);
    EXPECT_TRUE(m_files.requests()[0].open);
    // The filter is one label and one pattern, each followed by '|', and the whole ends with "||".
    EXPECT_EQ(m_files.requests()[0].filter, "(*.hex)|*.hex||");
    EXPECT_TRUE(m_files.requests()[0].fileMustExist);
    Screenshot("firmware-page-other-file");
    EXPECT_EQ(ui::testing::clippedTexts(m_page.widget()), std::vector<QString>{});

    ui::testing::click(m_page, res::IDC_FW_SOURCE_LIST);
    // Going back to the list does not reselect a list entry's path.
    EXPECT_EQ(m_page.m_strFirmwarePath, "/elsewhere/new.hex") << "switching back keeps the browsed path";
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_LIST));
}

// A pipe picked with Browse is no firmware file: Upgrade says at once that it does not open, instead
// of holding the window until something writes to the pipe, sends nothing to the box and ends as
// every failed load ends.
TEST_F(FirmwarePageTest, UpgradeFromAPipeSaysItDoesNotOpen) {
    using namespace std::chrono_literals;
    testsupport::WatchedFifo fifo((m_folder / "pipe.hex").string(), 5s);
    ASSERT_TRUE(fifo.Made());
    Verify();
    ui::testing::mouseClick(m_page, res::IDC_FW_SOURCE_OTHER);
    m_files.Answer(QString::fromStdString(fifo.Path()));
    ui::testing::mouseClick(m_page, res::IDC_FW_BROWSE);
    ASSERT_EQ(m_page.GetItemText(res::IDC_FW_PATH).toStdString(), fifo.Path());
    m_boxes.clear();

    ui::testing::mouseClick(m_page, res::IDC_FW_UPGRADE);

    // Stop's result is read here as whether the page blocked on the pipe. StillAPipe below checks
    // that the path was not replaced by a regular file.
    EXPECT_FALSE(fifo.Stop()) << "the window waited on the pipe until something wrote to it";
    EXPECT_EQ(Texts(), std::vector<QString>{"Could not open Hex file..."});
    EXPECT_TRUE(RequestsOf(CMD_ERASE_FLASH).empty());
    EXPECT_TRUE(RequestsOf(CMD_WRITE_FLASH).empty());
    // The end steps call OnConnect exactly once, which closes the link.
    EXPECT_EQ(m_dialog.m_connects, 1) << "the end steps close the link";
    EXPECT_EQ(m_page.m_strStatus, "");
    EXPECT_TRUE(fifo.StillAPipe());
}

// A click on the source already chosen changes nothing, also after the next activation.
TEST_F(FirmwarePageTest, ClickingTheChosenSourceAgainKeepsIt) {
    // Pairs a radio button id with the m_nSource value it must set: 1 for other file, 0 for list.
    struct Case {
        int radio;
        int source;
    };
    AddFile(kExampleFolderPath, "");
    Verify();
    for (const Case& c : {Case{res::IDC_FW_SOURCE_OTHER, 1}, Case{res::IDC_FW_SOURCE_LIST, 0}}) {
        // Each radio is clicked twice; the second click lands on the source already chosen and
        // must change nothing.
        for (int repeat = 0; repeat < 2; ++repeat) {
            ui::testing::mouseClick(m_page, c.radio);
            EXPECT_EQ(m_page.m_nSource, c.source) << c.radio << " click " << repeat + 1;
            EXPECT_TRUE(Checked(c.radio)) << c.radio << " click " << repeat + 1;
            const int other =
                c.radio == res::IDC_FW_SOURCE_LIST ? res::IDC_FW_SOURCE_OTHER : res::IDC_FW_SOURCE_LIST;
            EXPECT_FALSE(Checked(other)) << c.radio << " click " << repeat + 1;
            for (int id : {res::IDC_FW_OTHER_HINT, res::IDC_FW_PATH, res::IDC_FW_BROWSE})
                EXPECT_EQ(m_page.IsItemVisible(id), c.source == 1) << id << " click " << repeat + 1;
            EXPECT_EQ(m_page.IsItemVisible(res::IDC_FW_LIST), c.source == 0) << " click " << repeat + 1;
        }
    }
    ui::testing::mouseClick(m_page, res::IDC_FW_SOURCE_OTHER);
    ui::testing::mouseClick(m_page, res::IDC_FW_SOURCE_OTHER);
    Screenshot("firmware-page-other-file-clicked-twice");
    m_page.OnSetActive();
    Verify();
    // The other-file source survives OnSetActive and a fresh Verify.
    EXPECT_EQ(m_page.m_nSource, 1);
    EXPECT_TRUE(Checked(res::IDC_FW_SOURCE_OTHER));
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_PATH));
    EXPECT_TRUE(m_page.IsItemVisible(res::IDC_FW_BROWSE));
}

TEST_F(FirmwarePageTest, AnEmptyListKeepsTheBrowsedPath) {
    Verify();
    m_files.Answer(QStringLiteral("/elsewhere/kept.hex"));
    ui::testing::click(m_page, res::IDC_FW_SOURCE_OTHER);
    ui::testing::click(m_page, res::IDC_FW_BROWSE);
    ASSERT_EQ(m_page.m_strFirmwarePath, "/elsewhere/kept.hex");
    Verify();
    // An empty program folder gives an empty list, and the browsed path survives the Verify.
    EXPECT_EQ(m_page.m_firmwareList.GetCount(), 0);
    EXPECT_EQ(m_page.m_strFirmwarePath, "/elsewhere/kept.hex");
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_PATH), "/elsewhere/kept.hex");
}

TEST_F(FirmwarePageTest, UpgradePreChecks) {
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    Verify(); // no firmware files: the path stays empty
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    m_page.m_strFirmwarePath = (m_folder / "gone.hex").string();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    // The three checks come in order: not verified, empty path, missing file. Each shows an Ok
    // box, and none runs the end steps, so the link stays open and there are no connects.
    EXPECT_EQ(Texts(), (std::vector<QString>{"Please verify the connection!", "Please load a file!",
                                             "The file does not exist : [" +
                                                 QString::fromStdString(m_page.m_strFirmwarePath) + "]"}));
    EXPECT_EQ(ButtonsOf(m_boxes), std::vector<ui::Buttons>(3, ui::Buttons::Ok));
    EXPECT_TRUE(g_communicator.m_bOpen);
    EXPECT_EQ(m_dialog.m_connects, 0);
}

TEST_F(FirmwarePageTest, UpgradeWithTheLinkClosed) {
    AddFile(kExampleFolderPath, Data(0x2800, {1}) + End());
    Verify();
    m_boxes.clear();
    g_communicator.Close();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    // This text says "Communicator", while Verify's says "Communication". The status and the
    // enabled button stay as before, and the end steps do not run.
    EXPECT_EQ(Texts(), std::vector<QString>{"Error: Communicator is closed"});
    EXPECT_TRUE(m_page.IsItemEnabled(res::IDC_FW_UPGRADE));
    EXPECT_EQ(m_page.m_strStatus, "OK - BL V1.2, FW V3.0");
    EXPECT_EQ(m_dialog.m_connects, 0);
}

TEST_F(FirmwarePageTest, FullImageIsWrittenReadBackAndConfirmed) {
    std::vector<uint8_t> bootloader(0x2800);
    for (std::size_t i = 0; i < bootloader.size(); ++i)
        bootloader[i] = static_cast<uint8_t>(i);
    m_box.Box().ProgramFlash(0, bootloader);
    // Yes to the restart question makes the box count one restart after Drain.
    m_boxes.Answer(ui::IDYES);
    UpgradeWith(FullImage());

    EXPECT_EQ(Texts(), std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    EXPECT_EQ(ButtonsOf(m_boxes), std::vector<ui::Buttons>{ui::Buttons::YesNo});
    const auto erases = RequestsOf(CMD_ERASE_FLASH);
    ASSERT_FALSE(erases.empty());
    EXPECT_EQ(AddressesOf(CMD_ERASE_FLASH).size(), 1u);
    EXPECT_EQ(Params(erases[0]).count, 38);
    // The erase starts at 0x1400, half of image address 0x2800, because the box keeps a row at
    // twice its program address.
    EXPECT_EQ(Params(erases[0]).address, 0x1400u);
    std::vector<uint32_t> rows;
    // 300 rows of 128 addresses, each holding 256 image bytes. From 0x2800 to 0x153F0 is 76784
    // bytes, which rounds up to 300 rows; the last starts at 0xA980.
    for (uint32_t c = 0; c < 300; ++c)
        rows.push_back(0x1400 + 128 * c);
    EXPECT_EQ(AddressesOf(CMD_WRITE_FLASH), rows);
    EXPECT_EQ(AddressesOf(CMD_READ_FLASH), rows);
    EXPECT_TRUE(m_box.Box().Verified());
    for (std::size_t i = 0; i < 0x2800; ++i)
        ASSERT_EQ(m_box.Box().FlashAt(i), i % 4 == 3 ? 0 : static_cast<uint8_t>(i)) << i;
    for (uint32_t i = 0x2800; i < 0x153F0; ++i)
        ASSERT_EQ(m_box.Box().FlashAt(i), FullImageByte(i)) << i;
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Restarts(), 1);
    // The end steps.
    EXPECT_FALSE(g_communicator.m_bOpen);
    EXPECT_EQ(m_dialog.m_connects, 1);
    EXPECT_EQ(m_page.m_strStatus, "");
    EXPECT_EQ(m_page.GetItemText(res::IDC_FW_STATUS), "");
    EXPECT_EQ(m_page.m_progress.GetPos(), 0);
    EXPECT_TRUE(m_page.IsItemEnabled(res::IDC_FW_UPGRADE));
}

TEST_F(FirmwarePageTest, RunOf2049Bytes) {
    // 2049 bytes are 8 full 256-byte rows plus one byte. That gives 9 rows, with an erase count of
    // 2 here where 300 rows gave 38.
    UpgradeWith(Span(0x2800, 0x2800 + 2049, Pattern) + End());
    const auto erases = RequestsOf(CMD_ERASE_FLASH);
    ASSERT_FALSE(erases.empty());
    EXPECT_EQ(AddressesOf(CMD_ERASE_FLASH).size(), 1u);
    EXPECT_EQ(Params(erases[0]).count, 2);
    EXPECT_EQ(AddressesOf(CMD_WRITE_FLASH).size(), 9u);
    const auto writes = RequestsOf(CMD_WRITE_FLASH);
    EXPECT_EQ(Params(writes.back()).address, 0x1400u + 8 * 128);
    const auto last = WrittenRow(writes.back());
    // The ninth row holds image byte 0x2800 + 2048 at position 0; its other 255 positions are
    // padded with 0xFF.
    EXPECT_EQ(last[0], Pattern(0x2800 + 2048));
    for (std::size_t p = 1; p < 256; ++p)
        ASSERT_EQ(last[p], 0xFF) << p;
    EXPECT_EQ(Texts(), std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Restarts(), 0) << "answered No";
    EXPECT_FALSE(g_communicator.m_bOpen);
}

TEST_F(FirmwarePageTest, RunStartingAt0x2A03) {
    UpgradeWith(Span(0x2A03, 0x2A03 + 600, OddRunPattern) + End());
    // 0x2A03 is 10755, and halving it rounds down to 5377, or 0x1501. 600 bytes from there span
    // the rows at 0x1501, 0x1581 and 0x1601.
    EXPECT_EQ(AddressesOf(CMD_ERASE_FLASH), std::vector<uint32_t>{0x1501});
    EXPECT_EQ(AddressesOf(CMD_WRITE_FLASH), (std::vector<uint32_t>{0x1501, 0x1581, 0x1601}));
    const auto writes = RequestsOf(CMD_WRITE_FLASH);
    // The first row starts with image byte 0x2A03 itself.
    EXPECT_EQ(WrittenRow(writes[0])[1], OddRunPattern(0x2A04));
    EXPECT_EQ(WrittenRow(writes[0])[2], OddRunPattern(0x2A05));
    EXPECT_EQ(Texts(), std::vector<QString>{"ZERB-20 Update is completed and OK!\r\nRestart ZERB-20 now?"});
}

TEST_F(FirmwarePageTest, WrongBytesInRowsOneAndFive) {
    // The erase reply waits until stuck cells have been placed in rows 1 and 5.
    m_timing.reset();
    bool placed = false;
    // Once the box has erased a page, zero bytes are programmed at 0x2806, 0x2C00 and 0x2CFE, and
    // the held erase reply is released. Twelve is 0x12 at all three, and the report gives their
    // halves: 1403h in the row based at 1400h, and 1600h and 167fh in the row based at 1600h.
    m_timing = std::make_unique<sim::ScopedReplyTiming>(75, 1000, [this, &placed] {
        if (!placed && m_box.Box().ErasedPages() > 0) {
            const std::vector<uint8_t> zero{0x00};
            m_box.Box().ProgramFlash(0x2806, zero);
            m_box.Box().ProgramFlash(0x2C00, zero);
            m_box.Box().ProgramFlash(0x2CFE, zero);
            placed = true;
            m_box.Simulation().ReleaseHeldReplies();
        }
        sim::WaitForMessage(std::chrono::milliseconds(30));
    });
    m_box.Box().AddFault({.fault = sim::Fault::LateReply, .command = CMD_ERASE_FLASH, .delay = sim::kHeld});
    UpgradeWith(Span(0x2800, 0x2800 + 8 * 256, Twelve) + End());
    ASSERT_TRUE(placed);
    EXPECT_EQ(AddressesOf(CMD_WRITE_FLASH).size(), 8u);
    EXPECT_EQ(AddressesOf(CMD_READ_FLASH).size(), 8u);
    EXPECT_EQ(Texts(), (std::vector<QString>{
                           "ZERB-20 Update FAILED:\r\n"
                           "Error: Failed verifying flash memory at base adress [1400h]. 1 bytes wrong.\r\n"
                           "     Adr:[1403h] Wr:[12h] Rd:[0h]\r\n"
                           "Error: Failed verifying flash memory at base adress [1600h]. 2 bytes wrong.\r\n"
                           "     Adr:[1600h] Wr:[12h] Rd:[0h]\r\n"
                           "     Adr:[167fh] Wr:[12h] Rd:[0h]\r\n",
                           "Verify anyhow?"}));
    // No answers are scripted, so "Verify anyhow?" is answered No and VerifyOK is never sent.
    EXPECT_TRUE(RequestsOf(CMD_VERIFY_OK).empty());
    EXPECT_FALSE(g_communicator.m_bOpen);
}

TEST_F(FirmwarePageTest, FailedReadBackOfRowThree) {
    // The read at 0x1500, the third row, gets no reply for 3 attempts. The writes stop after that
    // row, and the scripted answers are OK on the report, Yes to verify anyhow and No to restart.
    m_box.Box().AddFault(
        {.fault = sim::Fault::NoReply, .command = CMD_READ_FLASH, .param = 0x1500, .times = 3});
    m_boxes.Answer(ui::IDOK);
    m_boxes.Answer(ui::IDYES);
    m_boxes.Answer(ui::IDNO);
    UpgradeWith(Span(0x2800, 0x2800 + 6 * 256, Pattern) + End());
    EXPECT_EQ(AddressesOf(CMD_WRITE_FLASH), (std::vector<uint32_t>{0x1400, 0x1480, 0x1500}));
    EXPECT_EQ(Texts(), (std::vector<QString>{"ZERB-20 Update FAILED:\r\n"
                                             "Error: Failed reading from flash memory at adress [1500h]\r\n",
                                             "Verify anyhow?", "Restart ZERB-20?"}));
    for (uint32_t i = 0x2800; i < 0x2A00; ++i)
        ASSERT_EQ(m_box.Box().FlashAt(i), Pattern(i)) << i;
    EXPECT_EQ(RequestsOf(CMD_VERIFY_OK).size(), 1u) << "Verify anyhow";
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Restarts(), 0);
    EXPECT_FALSE(g_communicator.m_bOpen);
}

TEST_F(FirmwarePageTest, VerifyOKAnsweredWithAnotherCommand) {
    // The wrong echo fails the first VerifyOK. Yes to verify anyhow sends a second one, and Yes to
    // restart sends the restart request checked byte for byte below.
    m_box.Box().AddFault({.fault = sim::Fault::WrongCommandEcho, .command = CMD_VERIFY_OK});
    m_boxes.Answer(ui::IDOK);
    m_boxes.Answer(ui::IDYES);
    m_boxes.Answer(ui::IDYES);
    UpgradeWith(Span(0x2800, 0x2900, Pattern) + End());
    EXPECT_EQ(Texts(), (std::vector<QString>{"ZERB-20 Update FAILED:\r\nError: Sending VerifyOK failed.\r\n",
                                             "Verify anyhow?", "Restart ZERB-20?"}));
    EXPECT_EQ(ButtonsOf(m_boxes),
              (std::vector<ui::Buttons>{ui::Buttons::Ok, ui::Buttons::YesNo, ui::Buttons::YesNo}));
    EXPECT_EQ(RequestsOf(CMD_VERIFY_OK).size(), 2u);
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Restarts(), 1);
    EXPECT_EQ(RequestsOf(CMD_RESTART).front(),
              (std::vector<uint8_t>{0xF0, 0x6F, 0x10, 0x02, 0x11, 0x00, 0x00, 0xF7}));
    EXPECT_FALSE(g_communicator.m_bOpen);
}

TEST_F(FirmwarePageTest, EveryQuestionAnsweredNo) {
    m_box.Box().AddFault({.fault = sim::Fault::WrongCommandEcho, .command = CMD_VERIFY_OK});
    UpgradeWith(Span(0x2800, 0x2900, Pattern) + End());
    // The report and "Verify anyhow?" are the only texts; after a No, no restart question follows.
    EXPECT_EQ(Texts().size(), 2u);
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Restarts(), 0);
    EXPECT_TRUE(RequestsOf(CMD_RESTART).empty());
    EXPECT_FALSE(g_communicator.m_bOpen);
    EXPECT_EQ(m_dialog.m_connects, 1);
}

TEST_F(FirmwarePageTest, LoadFailureSendsNothing) {
    // The data has no End record, so loading fails before any request and the end steps still run.
    AddFile(kExampleFolderPath, Data(0x2800, {1, 2}));
    Verify();
    m_boxes.clear();
    const std::size_t requests = m_box.Box().Requests().size();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    EXPECT_EQ(Texts(), std::vector<QString>{"Failure in hex file..."});
    EXPECT_EQ(m_box.Box().Requests().size(), requests);
    EXPECT_FALSE(g_communicator.m_bOpen) << "the end steps run after a load failure";
    EXPECT_EQ(m_page.m_strStatus, "");
}

// Every phantom byte of the image written as 0x12: the box reads 0 there, so each instruction
// of the 300 rows is a wrong byte, 19,200 address lines in the failure report. The real report
// window fits the screen with all of them and its OK button in reach, and so does the question
// after it.
TEST_F(FirmwarePageTest, FailureReportOfEveryWrongByteFitsTheScreen) {
    // The last record starts inside the code and runs 16 bytes past it, filling row 300.
    AddFile(kExampleFolderPath,
            Span(0x2800, 0x153E0, PhantomTwelve) + Span(0x153E0, 0x15400, PhantomTwelve, 32) + End());
    Verify();
    // Real boxes are clicked OK then No. Each one's frame and buttons must lie inside the
    // available screen area.
    ui::testing::ClickedMessageBoxes boxes({"OK", "No"}, QStringLiteral("firmware-failure-report"));
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);

    ASSERT_EQ(boxes.shown().size(), 2u);
    for (const auto& shown : boxes.shown()) {
        SCOPED_TRACE(shown.text.left(40).toStdString());
        EXPECT_TRUE(shown.clicked);
        EXPECT_LE(shown.frame.height(), shown.available.height());
        EXPECT_TRUE(shown.available.contains(shown.frame))
            << "box " << PrintableRect(shown.frame) << " on " << PrintableRect(shown.available);
        for (const auto& [text, place] : shown.buttons)
            EXPECT_TRUE(shown.available.contains(place)) << text.toStdString() << " " << PrintableRect(place);
    }
    const QStringList lines = boxes.shown()[0].text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.front(), "ZERB-20 Update FAILED:");
    EXPECT_EQ(lines
                  .filter(QRegularExpression("^Error: Failed verifying flash memory at base adress "
                                             "\\[[0-9a-f]+h\\]\\. 64 bytes wrong\\.$"))
                  .size(),
              300);
    // 300 rows with 64 phantom bytes each give 19,200 lines. The last phantom byte, image byte
    // 0x153FF, halves to a9ffh.
    EXPECT_EQ(lines.filter(QRegularExpression("^     Adr:\\[[0-9a-f]+h\\] Wr:\\[12h\\] Rd:\\[0h\\]$")).size(),
              19200);
    EXPECT_TRUE(lines.contains("     Adr:[a9ffh] Wr:[12h] Rd:[0h]")) << "the last wrong byte";
    EXPECT_TRUE(boxes.shown()[1].text.contains("Verify anyhow?"));
    EXPECT_TRUE(RequestsOf(CMD_VERIFY_OK).empty()) << "answered No";
    EXPECT_FALSE(g_communicator.m_bOpen);
}

// A file with nothing above the bootloader: the box gets no erase, no row and no VerifyOK, and
// the user is told so instead of "completed and OK".
TEST_F(FirmwarePageTest, FileWithoutFirmwareSendsNothing) {
    // The only data lies at 0x100, below 0x2800. Three Yes answers are scripted, yet only one Ok
    // box shows, so no question is asked.
    const std::string path = AddFile(kExampleFolderPath, Data(0x100, {1, 2, 3}) + End());
    Verify();
    m_boxes.clear();
    for (int i = 0; i < 3; ++i)
        m_boxes.Answer(ui::IDYES);
    const std::size_t requests = m_box.Box().Requests().size();
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    EXPECT_EQ(Texts(), std::vector<QString>{QString::fromStdString(
                           "The file holds no firmware for the ZERB-20 : [" + path + "]")});
    EXPECT_EQ(ButtonsOf(m_boxes), std::vector<ui::Buttons>{ui::Buttons::Ok});
    m_box.Drain();
    EXPECT_EQ(m_box.Box().Requests().size(), requests);
    EXPECT_FALSE(m_box.Box().Verified());
    EXPECT_FALSE(g_communicator.m_bOpen) << "the end steps run as after every update";
    EXPECT_EQ(m_page.m_strStatus, "");
}

TEST_F(FirmwarePageTest, VanishedPortIsReportedAndTheLinkClosed) {
    m_box.Box().AddFault({.fault = sim::Fault::VanishPort, .command = CMD_WRITE_FLASH, .skip = 1});
    UpgradeWith(Span(0x2800, 0x2800 + 4 * 256, Pattern) + End());
    // The device layer's own text of the failure is the report's one line.
    const auto texts = Texts();
    // Closing the vanished devices at the end may fail as well; the link reports that itself,
    // after the update's own boxes.
    ASSERT_GE(texts.size(), 2u) << testing::PrintToString(texts);
    ASSERT_LE(texts.size(), 3u) << testing::PrintToString(texts);
    const QStringList report = texts[0].split("\r\n");
    ASSERT_EQ(report.size(), 3);
    EXPECT_EQ(report[0], "ZERB-20 Update FAILED:");
    EXPECT_FALSE(report[1].isEmpty());
    EXPECT_FALSE(report[1].startsWith("Error: Failed writing")) << "the exception, not a silent box";
    EXPECT_EQ(report[2], "");
    EXPECT_EQ(texts[1], "Verify anyhow?");
    EXPECT_FALSE(g_communicator.m_bOpen);
    EXPECT_EQ(m_dialog.m_connects, 1);
    EXPECT_TRUE(m_page.IsItemEnabled(res::IDC_FW_UPGRADE));
}

// The update blocks the event loop; the bar must paint each row's position all the same.
TEST_F(FirmwarePageTest, ProgressBarPaintsDuringTheBlockingUpdate) {
    auto* bar = qobject_cast<QProgressBar*>(m_page.GetDlgItem(res::IDC_FW_PROGRESS));
    ASSERT_NE(bar, nullptr);
    // Records the bar's value at each paint. Returning false lets the paint go ahead.
    struct PaintRecorder : QObject {
        std::vector<int> values;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                values.push_back(static_cast<QProgressBar*>(object)->value());
            return false;
        }
    } recorder;
    // A picture of the page in the middle of the update, taken while the link waits for a reply.
    bool pictured = false;
    bool upgradeEnabledWhileRunning = true;
    m_timing.reset();
    // When the bar first reads 2, this takes a picture and records whether Upgrade is enabled.
    // Each call then waits for a message.
    m_timing = std::make_unique<sim::ScopedReplyTiming>(75, 1000, [&] {
        if (!pictured && bar->value() == 2) {
            Screenshot("firmware-page-updating");
            pictured = true;
            upgradeEnabledWhileRunning = m_page.IsItemEnabled(res::IDC_FW_UPGRADE);
        }
        sim::WaitForMessage(std::chrono::milliseconds(30));
    });
    // The third row's write is answered late, so the link surely waits while the bar stands at 2.
    m_box.Box().AddFault({.fault = sim::Fault::LateReply,
                          .command = CMD_WRITE_FLASH,
                          .param = 0x2800 / 2 + 2 * 128,
                          .delay = std::chrono::milliseconds(20)});
    AddFile(kExampleFolderPath, Span(0x2800, 0x2800 + 5 * 256, Pattern) + End());
    Verify();
    bar->installEventFilter(&recorder);
    ui::testing::click(m_page, res::IDC_FW_UPGRADE);
    bar->removeEventFilter(&recorder);
    EXPECT_EQ(bar->maximum(), 5);
    std::vector<int> distinct;
    for (int value : recorder.values)
        if (distinct.empty() || distinct.back() != value)
            distinct.push_back(value);
    // Five rows make the maximum 5. The painted values, with repeats merged, climb from 0 to 4 and
    // return to 0 after the end steps.
    EXPECT_EQ(distinct, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    EXPECT_TRUE(pictured);
    EXPECT_FALSE(upgradeEnabledWhileRunning);
}

TEST_F(FirmwarePageTest, VerifyWithAVanishedPortReportsItAndFails) {
    m_box.Box().AddFault({.fault = sim::Fault::VanishPort, .command = CMD_GET_VERSION});
    Verify();
    EXPECT_EQ(m_page.m_strStatus, "ERROR!");
    EXPECT_EQ(m_page.m_bVerified, 0);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(texts[0].isEmpty());
    // The devices of a vanished port may refuse to close; that is the link's to report.
    try {
        g_communicator.Close();
    } catch (const std::exception&) {
    }
}

TEST_F(FirmwarePageTest, ProgramFolderIsTheExecutablesFolder) {
    EXPECT_EQ(CPropPage2::GetProgramFolder(), m_folder.string() + "/");
    // An empty folder restores the default: the folder of /proc/self/exe with a trailing slash.
    CPropPage2::SetProgramFolderForTesting("");
    EXPECT_EQ(CPropPage2::GetProgramFolder(),
              std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/");
}
