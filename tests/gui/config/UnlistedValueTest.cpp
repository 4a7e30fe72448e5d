#include "tests/gui/config/ConfigPageFixture.h"

#include "appstate/CurrentSettings.h"
#include "res/ConfigPageIds.h"
#include "res/CtrlPageIds.h"
#include "res/SwitchPageTemplate.h"
#include "res/TranslationsPageTemplate.h"

#include <QCheckBox>

#include <ostream>

using namespace configtest;

namespace {

namespace cfg = res::config;
namespace ctl = res::ctrl;
namespace fs = res::footswitch;
namespace vt = res::virt;

// A stored value that a page's list has no entry for (from a box or a file) shows as a list
// without a selection; a whole-byte flag of layout 1 that holds more than 1 shows as a clear check
// box. Changing another control of the same page (or none) and saving the settings must leave that
// value's bytes exactly as they were, whatever the width of the field.

enum class Where { Config, Ctrl, Switch, Translations };

struct UnlistedCase {
    const char* name;
    uint8_t fwMajor;
    uint8_t fwMinor;
    Where where;
    int jack;               // CTRL page and footswitch page
    int sw;                 // footswitch page: 0 TIP, 1 RING
    int listId;             // the list or check box that shows the value
    void (*store)(EEBASE&); // the settings around the value without an entry
    int otherId;            // the other control the user changes; 0: none, only Save As
    int otherEntry;         // the entry chosen in it; -1: a mouse click
    bool confirm;           // the change asks first, and the user says OK
    void (*otherEffect)(EEBASE&);
};

void PrintTo(const UnlistedCase& c, std::ostream* os) {
    *os << c.name;
}

// The layouts' offsets used below, for values no setter can store.
constexpr int kV1Control0 = 5;    // ExprChnl, then the ExprCC digits
constexpr int kV1Tip0 = 9;        // CTRL1 TIP: flags, FSOpMode at +3, FSValue digits at +4
constexpr int kV2Control0 = 4;    // packed ExprCC at +0 and +1
constexpr int kV2Tip0 = 8;        // CTRL1 TIP: packed FSValue at +0 and +1
constexpr int kV2CcRecords = 228; // four bytes each; stored operation code in bits 3-6 of +0

void StoreV1Digits(EEBASE& e, int offset, int value) {
    uint8_t* at = e.GetImage() + offset;
    at[0] = static_cast<uint8_t>(value / 100);
    at[1] = static_cast<uint8_t>(value / 10 % 10);
    at[2] = static_cast<uint8_t>(value % 10);
}

void StoreV2Packed(EEBASE& e, int offset, int value) {
    uint8_t* at = e.GetImage() + offset;
    at[0] = static_cast<uint8_t>((value / 10 % 10) << 4 | value % 10);
    at[1] = static_cast<uint8_t>((at[1] & 0xF0) | value / 100);
}

void StoreCcRow(EEBASE& e, int row, int locat, int oper, int fromCh, int toCh, int fromCC, int toCC) {
    e.SetCcXlat(static_cast<uint8_t>(row), static_cast<uint8_t>(locat), oper, 0, static_cast<uint8_t>(fromCh),
                static_cast<uint8_t>(toCh), static_cast<uint8_t>(fromCC), static_cast<uint8_t>(toCC));
}

// A stored operation code that no list code writes (6 and 7 read back as list codes 6 and 7).
void StoreRawOperation(EEBASE& e, int row, int storedCode) {
    uint8_t& first = e.GetImage()[kV2CcRecords + 4 * row];
    first = static_cast<uint8_t>((first & 0x87) | storedCode << 3);
}

uint8_t& CcByte(EEBASE& e, int row, int offset) {
    return e.GetImage()[kV2CcRecords + 4 * row + offset];
}

const UnlistedCase kCases[] = {
    // The config page.
    {"ModeV2", 3, 0, Where::Config, 0, 0, cfg::IDC_MODE, [](EEBASE& e) { e.SetZerbMode(7); }, cfg::IDC_MERGE,
     -1, false, [](EEBASE& e) { e.SetMergeFlag(1); }},
    {"ModeV1", 1, 4, Where::Config, 0, 0, cfg::IDC_MODE, [](EEBASE& e) { e.SetZerbMode(7); }, cfg::IDC_MERGE,
     -1, false, [](EEBASE& e) { e.SetMergeFlag(1); }},
    {"LowerChannelV1", 1, 4, Where::Config, 0, 0, cfg::IDC_CHNL_LWR,
     [](EEBASE& e) { e.SetMustangChnlLwr(0x58); }, cfg::IDC_CHNL_UPR, 3, false,
     [](EEBASE& e) { e.SetMustangChnlUpr(3); }},
    {"UpperChannelV1", 1, 4, Where::Config, 0, 0, cfg::IDC_CHNL_UPR,
     [](EEBASE& e) { e.SetMustangChnlUpr(16); }, cfg::IDC_CHNL_LWR, 5, false,
     [](EEBASE& e) { e.SetMustangChnlLwr(5); }},

    // Whole-byte flags of layout 1 that hold more than a check box shows.
    {"MergeV1", 1, 4, Where::Config, 0, 0, cfg::IDC_MERGE, [](EEBASE& e) { e.SetMergeFlag(7); }, 0, -1, false,
     [](EEBASE&) {}},
    {"MergeV1AndMode", 1, 4, Where::Config, 0, 0, cfg::IDC_MERGE, [](EEBASE& e) { e.SetMergeFlag(2); },
     cfg::IDC_MODE, 2, false, [](EEBASE& e) { e.SetZerbMode(2); }},
    {"LatchedV1", 1, 4, Where::Switch, 0, 0, fs::IDC_LATCHED, [](EEBASE& e) { e.SetFSLatched(0, 0, 7); },
     fs::IDC_INVERT, -1, false, [](EEBASE& e) { e.SetFSInvert(0, 0, 1); }},
    {"InvertV1", 1, 4, Where::Switch, 1, 1, fs::IDC_INVERT, [](EEBASE& e) { e.SetFSInvert(1, 1, 2); },
     fs::IDC_AUTO_REPEAT, -1, false, [](EEBASE& e) { e.SetFSRepeat(1, 1, 1); }},
    {"RepeatV1", 1, 4, Where::Switch, 0, 1, fs::IDC_AUTO_REPEAT, [](EEBASE& e) { e.SetFSRepeat(0, 1, 255); },
     fs::IDC_LATCHED, -1, false, [](EEBASE& e) { e.SetFSLatched(0, 1, 1); }},

    // The CTRL pages.
    {"PedalCC394V2", 3, 0, Where::Ctrl, 0, 0, ctl::IDC_CC,
     [](EEBASE& e) { StoreV2Packed(e, kV2Control0, 394); }, ctl::IDC_CURVE, 2, false,
     [](EEBASE& e) { e.SetExprCurve(0, 2); }},
    {"PedalCC394V2Calibrated", 3, 0, Where::Ctrl, 0, 0, ctl::IDC_CC,
     [](EEBASE& e) { StoreV2Packed(e, kV2Control0, 394); }, ctl::IDC_CALIBRATE, -1, true,
     [](EEBASE& e) { e.SetExprHeelCalib(0, 32); }},
    {"PedalCC200V2", 3, 0, Where::Ctrl, 1, 0, ctl::IDC_CC, [](EEBASE& e) { e.SetExprCC(1, 200); },
     ctl::IDC_HEEL, 10, false, [](EEBASE& e) { e.SetExprHeelCalib(1, 10); }},
    {"CurveV2", 3, 0, Where::Ctrl, 1, 0, ctl::IDC_CURVE, [](EEBASE& e) { e.SetExprCurve(1, 7); }, ctl::IDC_CC,
     64, false, [](EEBASE& e) { e.SetExprCC(1, 64); }},
    {"HeelV2", 3, 0, Where::Ctrl, 0, 0, ctl::IDC_HEEL, [](EEBASE& e) { e.SetExprHeelCalib(0, 200); },
     ctl::IDC_CHANNEL, 9, false, [](EEBASE& e) { e.SetExprChnl(0, 9); }},
    {"PedalChannelV1", 1, 4, Where::Ctrl, 0, 0, ctl::IDC_CHANNEL, [](EEBASE& e) { e.SetExprChnl(0, 0x15); },
     ctl::IDC_CC, 20, false, [](EEBASE& e) { e.SetExprCC(0, 20); }},
    {"PedalCC394V1", 1, 4, Where::Ctrl, 0, 0, ctl::IDC_CC,
     [](EEBASE& e) { StoreV1Digits(e, kV1Control0 + 1, 394); }, ctl::IDC_CHANNEL, 6, false,
     [](EEBASE& e) { e.SetExprChnl(0, 6); }},

    // The footswitch pages.
    {"CommandV2", 3, 0, Where::Switch, 1, 1, fs::IDC_COMMAND, [](EEBASE& e) { e.SetFSOpMode(1, 1, 13); },
     fs::IDC_LATCHED, -1, false, [](EEBASE& e) { e.SetFSLatched(1, 1, 1); }},
    {"SwitchValue394V2", 3, 0, Where::Switch, 0, 0, fs::IDC_VALUE1,
     [](EEBASE& e) {
         e.SetFSOpMode(0, 0, 2);
         StoreV2Packed(e, kV2Tip0, 394);
     },
     fs::IDC_INVERT, -1, false, [](EEBASE& e) { e.SetFSInvert(0, 0, 1); }},
    // TIP mirrored to RING: RING takes the value's low byte, TIP keeps its own.
    {"MirroredSwitchValue394V2", 3, 0, Where::Switch, 0, 0, fs::IDC_VALUE1,
     [](EEBASE& e) {
         e.SetFSOpMode(0, 0, 3);
         StoreV2Packed(e, kV2Tip0, 394);
         e.SetFSMirrored(0, 1);
     },
     fs::IDC_LATCHED, -1, false,
     [](EEBASE& e) {
         e.SetFSLatched(0, 0, 1);
         e.SetFSRangeMin(0, 1, e.GetFSRangeMin(0, 0));
         e.SetFSRangeMax(0, 1, e.GetFSRangeMax(0, 0));
         e.SetFSValue(0, 1, 394 % 256);
         e.SetFSLatched(0, 1, 1);
         e.SetFSOpMode(0, 1, 4);
     }},
    {"OnValueV2", 3, 0, Where::Switch, 0, 0, fs::IDC_ON_VALUE,
     [](EEBASE& e) {
         e.SetFSValue(0, 0, 7);
         e.SetOnByte(0, 0, 2, 200);
     },
     fs::IDC_OFF_VALUE, 5, false, [](EEBASE& e) { e.SetOffByte(0, 0, 2, 5); }},
    {"OffValueV2", 3, 0, Where::Switch, 1, 1, fs::IDC_OFF_VALUE,
     [](EEBASE& e) {
         e.SetFSValue(1, 1, 7);
         e.SetOffByte(1, 1, 2, 200);
     },
     fs::IDC_ON_VALUE, 100, false, [](EEBASE& e) { e.SetOnByte(1, 1, 2, 100); }},
    {"RangeMinV2", 3, 0, Where::Switch, 0, 0, fs::IDC_RANGE_MIN,
     [](EEBASE& e) {
         e.SetFSOpMode(0, 0, 3);
         e.SetFSRangeMin(0, 0, 200);
     },
     fs::IDC_RANGE_MAX, 50, false, [](EEBASE& e) { e.SetFSRangeMax(0, 0, 50); }},
    {"RangeMaxV2", 3, 0, Where::Switch, 0, 0, fs::IDC_RANGE_MAX,
     [](EEBASE& e) {
         e.SetFSOpMode(0, 0, 11);
         e.SetFSRangeMax(0, 0, 200);
     },
     fs::IDC_RANGE_MIN, 5, false, [](EEBASE& e) { e.SetFSRangeMin(0, 0, 5); }},
    {"CommandV1", 1, 4, Where::Switch, 0, 0, fs::IDC_COMMAND, [](EEBASE& e) { e.SetFSOpMode(0, 0, 20); },
     fs::IDC_LATCHED, -1, false, [](EEBASE& e) { e.SetFSLatched(0, 0, 1); }},
    {"SwitchChannelV1", 1, 4, Where::Switch, 0, 1, fs::IDC_CHANNEL, [](EEBASE& e) { e.SetExprChnl(0, 0x15); },
     fs::IDC_INVERT, -1, false, [](EEBASE& e) { e.SetFSInvert(0, 1, 1); }},
    {"SwitchValue394V1", 1, 4, Where::Switch, 0, 0, fs::IDC_VALUE1,
     [](EEBASE& e) {
         e.SetFSOpMode(0, 0, 2);
         StoreV1Digits(e, kV1Tip0 + 4, 394);
     },
     fs::IDC_INVERT, -1, false, [](EEBASE& e) { e.SetFSInvert(0, 0, 1); }},

    // The translations page: a change in the same controller-number row, or elsewhere.
    {"PointOfOperation", 3, 0, Where::Translations, 0, 0, vt::IDC_POINT[0],
     [](EEBASE& e) { StoreCcRow(e, 0, 7, 0, 1, 2, 10, 20); }, vt::IDC_TO_CC[0], 11, false,
     [](EEBASE& e) { CcByte(e, 0, 3) = 11; }},
    {"FromCC", 3, 0, Where::Translations, 0, 0, vt::IDC_FROM_CC[1],
     [](EEBASE& e) { StoreCcRow(e, 1, 1, 0, 0, 3, 200, 20); }, vt::IDC_TO_CH[1], 5, false,
     [](EEBASE& e) { CcByte(e, 1, 1) = 0x50; }},
    {"ToCC", 3, 0, Where::Translations, 0, 0, vt::IDC_TO_CC[2],
     [](EEBASE& e) { StoreCcRow(e, 2, 2, 0, 4, 4, 10, 200); }, vt::IDC_FROM_CH[2], 6, false,
     [](EEBASE& e) { CcByte(e, 2, 1) = 0x46; }},
    {"Operation12", 3, 0, Where::Translations, 0, 0, vt::IDC_OPER[3],
     [](EEBASE& e) { StoreCcRow(e, 3, 3, 12, 1, 2, 10, 20); }, vt::IDC_TO_CC[3], 30, false,
     [](EEBASE& e) { CcByte(e, 3, 3) = 30; }},
    {"SendDelay", 3, 0, Where::Translations, 0, 0, vt::IDC_SEND_DELAY,
     [](EEBASE& e) { e.SetMIDISendDelay(9); }, vt::IDC_POINT[0], 1, false,
     [](EEBASE& e) { CcByte(e, 0, 0) = 1; }},
    {"StoredOperation6Fw20", 2, 0, Where::Translations, 0, 0, vt::IDC_OPER[4],
     [](EEBASE& e) {
         StoreCcRow(e, 4, 5, 0, 1, 2, 10, 20);
         StoreRawOperation(e, 4, 6);
     },
     vt::IDC_POINT[0], 2, false, [](EEBASE& e) { CcByte(e, 0, 0) = 2; }},
    {"StoredOperation7Fw20", 2, 0, Where::Translations, 0, 0, vt::IDC_OPER[5],
     [](EEBASE& e) {
         StoreCcRow(e, 5, 6, 0, 1, 2, 10, 20);
         StoreRawOperation(e, 5, 7);
     },
     vt::IDC_POINT[0], 3, false, [](EEBASE& e) { CcByte(e, 0, 0) = 3; }},
    {"StoredOperation7Fw21", 2, 1, Where::Translations, 0, 0, vt::IDC_OPER[5],
     [](EEBASE& e) {
         StoreCcRow(e, 5, 6, 0, 1, 2, 10, 20);
         StoreRawOperation(e, 5, 7);
     },
     vt::IDC_POINT[1], 4, false, [](EEBASE& e) { CcByte(e, 1, 0) = 4; }},
};

// A list without a selection, or a clear check box.
bool ShowsNoValue(ui::Window& page, int id) {
    QWidget* control = page.GetDlgItem(id);
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex() == -1;
    auto* box = qobject_cast<QCheckBox*>(control);
    return box != nullptr && !box->isChecked();
}

// "offset: expected -> actual" for each byte that differs.
std::vector<std::string> ByteDifferences(const std::vector<uint8_t>& expected,
                                         const std::vector<uint8_t>& actual) {
    std::vector<std::string> differences;
    if (expected.size() != actual.size())
        differences.push_back("size " + std::to_string(expected.size()) + " -> " +
                              std::to_string(actual.size()));
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
        if (expected[i] != actual[i])
            differences.push_back(
                QString::asprintf("%zu: %02x -> %02x", i, expected[i], actual[i]).toStdString());
    return differences;
}

class UnlistedValueTest : public ConfigPageFixture, public testing::WithParamInterface<UnlistedCase> {
protected:
    // An image of the firmware's layout: `from` (factory defaults when empty) with `change` made,
    // and the switch messages that go with it, so that rebuilding them changes nothing.
    static std::vector<uint8_t> Image(const UnlistedCase& c, const std::vector<uint8_t>& from,
                                      void (*change)(EEBASE&)) {
        EEPROM_DATA_V1 v1;
        EEPROM_DATA_V2 v2;
        EEBASE& image = c.fwMajor >= 2 ? static_cast<EEBASE&>(v2) : static_cast<EEBASE&>(v1);
        if (from.empty())
            image.SetDefaults();
        else
            std::copy(from.begin(), from.end(), image.GetImage());
        change(image);
        image.BuildSwitchMessages();
        return ImageOf(image);
    }

    ui::Window& Show(const UnlistedCase& c) {
        switch (c.where) {
        case Where::Config:
            return m_page;
        case Where::Ctrl:
            return CtrlPage(c.jack);
        case Where::Switch:
            CtrlPage(c.jack).m_sheet.SetActivePage(c.sw);
            return m_page.m_ctrlPage[c.jack].m_switchPage[c.sw];
        case Where::Translations:
            m_page.m_sheet.SetActivePage(2);
            return m_page.m_virtPage;
        }
        return m_page;
    }
};

TEST_P(UnlistedValueTest, ChangingAnotherControlAndSavingKeepsItsBytes) {
    const UnlistedCase c = GetParam();
    const std::vector<uint8_t> stored = Image(c, {}, c.store);
    ShowOnline(c.fwMajor, stored, c.fwMinor);
    m_box->Box().SetAnalog(2 * static_cast<size_t>(c.jack), 1000);
    m_box->Box().SetAnalog(2 * static_cast<size_t>(c.jack) + 1, 4000);
    ui::Window& page = Show(c);
    ASSERT_TRUE(ShowsNoValue(page, c.listId)) << "the value has an entry";

    if (c.confirm)
        m_boxes.Answer(ui::IDOK);
    if (c.otherId != 0 && c.otherEntry >= 0)
        ui::testing::chooseComboEntry(page, c.otherId, c.otherEntry);
    else if (c.otherId != 0)
        ui::testing::mouseClick(page, c.otherId);
    m_files.Answer(m_dir.filePath("kept.z20"));
    ui::testing::mouseClick(m_page, cfg::IDC_SAVEAS);

    EXPECT_EQ(ByteDifferences(Image(c, stored, c.otherEffect), ImageOf(GetCurrentSettings())),
              std::vector<std::string>{});
    EXPECT_EQ(m_boxes.requests().size(), c.confirm ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(AllPages, UnlistedValueTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<UnlistedCase>& info) { return info.param.name; });

} // namespace
