/*
 * Pins down the byte layout of the 242-byte EEPROM_DATA_V1 image. Most tests fill the image with a
 * known byte, call setters, and use ChangedBytes to see exactly which offsets changed. Whole-byte
 * fields are tabled with a setter, a getter and the offset they must land on. Three-digit values
 * are stored as one decimal digit per byte. Fields that only layout two has answer fixed values
 * and write nothing. Out-of-range indices write nothing and read zero. Defaults and markers
 * produce fixed bytes.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "settings/EEPROM_DATA_V1.h"

namespace {

// One setting stored in a whole byte: how to write it, how to read it back, and the image offset
// it must change.
struct ByteField {
    std::string name;
    std::function<void(EEBASE&, uint8_t)> set;
    std::function<int(EEBASE&)> get;
    int offset;
};

// Each controller takes 118 bytes from offset 9 and each switch 57, so switch 1 of controller 1
// starts at 9 + 118 + 57 = 184.
int SwitchBase(int c, int s) {
    return 9 + 118 * c + 57 * s;
}

std::vector<ByteField> WholeByteFields() {
    std::vector<ByteField> fields = {
        {"MergeFlag", [](EEBASE& e, uint8_t v) { e.SetMergeFlag(v); },
         [](EEBASE& e) { return e.GetMergeFlag(); }, 1},
        {"ZerbMode", [](EEBASE& e, uint8_t v) { e.SetZerbMode(v); },
         [](EEBASE& e) { return e.GetZerbMode(); }, 2},
        {"MustangChnlLwr", [](EEBASE& e, uint8_t v) { e.SetMustangChnlLwr(v); },
         [](EEBASE& e) { return e.GetMustangChnlLwr(); }, 3},
        {"MustangChnlUpr", [](EEBASE& e, uint8_t v) { e.SetMustangChnlUpr(v); },
         [](EEBASE& e) { return e.GetMustangChnlUpr(); }, 4},
    };
    // Each controller's channel byte sits at 5 + 118c, that is 5 and 123. Its three-digit ExprCC
    // follows at 6 and 124, as the digit cases show.
    for (uint8_t c = 0; c < 2; ++c) {
        const std::string ctl = "[c" + std::to_string(c) + "]";
        fields.push_back({"ExprChnl" + ctl, [c](EEBASE& e, uint8_t v) { e.SetExprChnl(c, v); },
                          [c](EEBASE& e) { return e.GetExprChnl(c); }, 5 + 118 * c});
        for (uint8_t s = 0; s < 2; ++s) {
            const std::string sw = "[c" + std::to_string(c) + "s" + std::to_string(s) + "]";
            // Within a switch block: four flag bytes at base to base + 3 and FSValue digits at
            // base + 4 to base + 6. OnCount is at base + 7 with 24 on-bytes after it, then
            // OffCount at base + 32 with 24 off-bytes. That makes 57 bytes in all.
            const int base = SwitchBase(c, s);
            fields.push_back({"FSLatched" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSLatched(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSLatched(c, s); }, base + 0});
            fields.push_back({"FSInvert" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSInvert(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSInvert(c, s); }, base + 1});
            fields.push_back({"FSRepeat" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSRepeat(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSRepeat(c, s); }, base + 2});
            fields.push_back({"FSOpMode" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSOpMode(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSOpMode(c, s); }, base + 3});
            fields.push_back({"OnCount" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetOnCount(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetOnCount(c, s); }, base + 7});
            fields.push_back({"OffCount" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetOffCount(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetOffCount(c, s); }, base + 32});
            // Only the first, second and last of the 24 slots are tried, enough to catch an offset
            // that is one off at either end.
            for (uint8_t k : {0, 1, 23}) {
                const std::string at = sw + "[" + std::to_string(k) + "]";
                fields.push_back({"OnByte" + at, [c, s, k](EEBASE& e, uint8_t v) { e.SetOnByte(c, s, k, v); },
                                  [c, s, k](EEBASE& e) { return e.GetOnBytes(c, s)[k]; }, base + 8 + k});
                fields.push_back({"OffByte" + at,
                                  [c, s, k](EEBASE& e, uint8_t v) { e.SetOffByte(c, s, k, v); },
                                  [c, s, k](EEBASE& e) { return e.GetOffBytes(c, s)[k]; }, base + 33 + k});
            }
        }
    }
    return fields;
}

TEST(LayoutV1, EveryWholeByteFieldSitsAtItsOffsetAndStoresAnyByte) {
    for (const ByteField& field : WholeByteFields()) {
        SCOPED_TRACE(field.name);
        EEPROM_DATA_V1 settings;
        // 0xEE differs from the 0xA7 written, so a correct write shows as exactly one changed
        // byte.
        FillImage(settings, 0xEE);
        const auto before = ImageBytes(settings);
        field.set(settings, 0xA7);
        EXPECT_EQ(ChangedBytes(before, settings), (std::map<int, uint8_t>{{field.offset, 0xA7}}));
        EXPECT_EQ(field.get(settings), 0xA7);
    }
}

struct DigitCase {
    uint8_t c, s;
    bool switchValue;
    uint8_t value;
    int offset;
};

TEST(LayoutV1, ThreeDigitValuesAreOneDigitPerByteHundredsFirst) {
    // Switch values sit at the switch base plus 4. {1, 1, true, 250, 188} is 184 + 4 = 188,
    // holding 2, 5 and 0. ExprCC of controller 1 is at 124, holding 0, 6 and 4 for 64.
    const DigitCase cases[] = {
        {1, 0, false, 64, 124}, {0, 0, false, 127, 6},  {0, 0, true, 255, 13},
        {0, 1, true, 9, 70},    {1, 0, true, 100, 131}, {1, 1, true, 250, 188},
    };
    for (const DigitCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "c" << int(t.c) << " s" << int(t.s) << " v" << int(t.value));
        EEPROM_DATA_V1 settings;
        FillImage(settings, 0xEE);
        const auto before = ImageBytes(settings);
        if (t.switchValue)
            settings.SetFSValue(t.c, t.s, t.value);
        else
            settings.SetExprCC(t.c, t.value);
        const std::map<int, uint8_t> expected = {{t.offset, uint8_t(t.value / 100)},
                                                 {t.offset + 1, uint8_t(t.value / 10 % 10)},
                                                 {t.offset + 2, uint8_t(t.value % 10)}};
        std::map<int, uint8_t> changed = ChangedBytes(before, settings);
        EXPECT_EQ(changed, expected);
        EXPECT_EQ(t.switchValue ? settings.GetFSValue(t.c, t.s) : settings.GetExprCC(t.c), t.value);
    }
}

// The getter does not check that each byte is a digit: 9, 9, 9 reads as 999 and 12, 0, 3 as 12*100
// + 0 + 3 = 1203.
TEST(LayoutV1, DigitGetterTakesTheBytesAsTheyAre) {
    EEPROM_DATA_V1 settings;
    uint8_t* image = settings.GetImage();
    image[13] = 9, image[14] = 9, image[15] = 9;
    EXPECT_EQ(settings.GetFSValue(0, 0), 999);
    image[6] = 12, image[7] = 0, image[8] = 3;
    EXPECT_EQ(settings.GetExprCC(0), 1203);
}

TEST(LayoutV1, FieldsOfLayoutTwoAnswerFixedValuesAndIgnoreWrites) {
    EEPROM_DATA_V1 settings;
    FillImage(settings, 0x33);
    const auto before = ImageBytes(settings);
    for (uint8_t c = 0; c < 2; ++c) {
        settings.SetExprCurve(c, 5);
        settings.SetFSMirrored(c, 1);
        settings.SetExprHeelCalib(c, 10);
        for (uint8_t s = 0; s < 2; ++s) {
            settings.SetFSWrap(c, s, 1);
            settings.SetFSRangeMin(c, s, 7);
            settings.SetFSRangeMax(c, s, 10);
        }
    }
    settings.SetBridgeDisable(1);
    settings.SetMIDISendDelay(9);
    FILTER_REC filters{1, 2, 3, 4, 5, 6, 7, 8};
    for (uint8_t k = 0; k < 6; ++k) {
        settings.SetChXlat(k, 1, 1, 3, 4);
        settings.SetCcXlat(k, 1, 2, 1, 3, 4, 5, 6);
        settings.SetFilters(k, &filters);
    }
    // Every setter above must leave the whole image untouched.
    EXPECT_TRUE(ChangedBytes(before, settings).empty());

    EXPECT_EQ(settings.GetBridgeDisable(), 0);
    EXPECT_EQ(settings.GetMIDISendDelay(), 0);
    for (uint8_t c = 0; c < 2; ++c) {
        EXPECT_EQ(settings.GetExprCurve(c), 0);
        EXPECT_EQ(settings.GetFSMirrored(c), 0);
        EXPECT_EQ(settings.GetExprHeelCalib(c), 64);
        for (uint8_t s = 0; s < 2; ++s) {
            EXPECT_EQ(settings.GetFSWrap(c, s), 0);
            EXPECT_EQ(settings.GetFSRangeMin(c, s), 0);
            EXPECT_EQ(settings.GetFSRangeMax(c, s), 99);
            EXPECT_EQ(settings.GetMaxOnBytes(c, s), 24);
            EXPECT_EQ(settings.GetMaxOffBytes(c, s), 24);
        }
    }
    // Index 6 is read as well as 0 to 5. Every out parameter is set to 5 or 9 first, so a getter
    // that leaves one unwritten fails.
    for (uint8_t k = 0; k < 7; ++k) {
        int a = 5, b = 5, f = 5, t = 5;
        settings.GetChXlat(k, a, b, f, t);
        EXPECT_EQ(std::vector<int>({a, b, f, t}), std::vector<int>(4, 0));
        int l = 9, o = 9, kp = 9, fc = 9, tc = 9, fcc = 9, tcc = 9;
        settings.GetCcXlat(k, l, o, kp, fc, tc, fcc, tcc);
        EXPECT_EQ(std::vector<int>({l, o, kp, fc, tc, fcc, tcc}), std::vector<int>(7, 0));
        EXPECT_EQ(settings.GetFilters(k), nullptr);
    }
}

TEST(LayoutV1, DefaultsClearEverythingButMarkersAndMode) {
    EEPROM_DATA_V1 settings;
    FillImage(settings, 0x5A);
    settings.SetDefaults();
    std::vector<uint8_t> expected(242, 0);
    // Offset 0 holds 242, the image size; offset 2 is ZerbMode, set to 1; the last byte holds
    // 0x42.
    expected[0] = 0xF2, expected[2] = 1, expected[241] = 0x42;
    EXPECT_EQ(ImageBytes(settings), expected);
}

TEST(LayoutV1, MarkersTouchOnlyTheirTwoBytes) {
    EEPROM_DATA_V1 settings;
    FillImage(settings, 0x11);
    const auto before = ImageBytes(settings);
    settings.SetMarkers();
    // The same two bytes that SetDefaults leaves set, written over 0x11 without touching any other
    // byte.
    EXPECT_EQ(ChangedBytes(before, settings), (std::map<int, uint8_t>{{0, 242}, {241, 0x42}}));
}

TEST(LayoutV1, SizeAndVersionDoNotDependOnTheImage) {
    EEPROM_DATA_V1 settings;
    EXPECT_EQ(settings.GetImageSize(), 242);
    EXPECT_EQ(settings.GetLayoutVersion(), 1);
    FillImage(settings, 0xFF);
    EXPECT_EQ(settings.GetImageSize(), 242);
    EXPECT_EQ(settings.GetLayoutVersion(), 1);
}

// Index 2 and above is out of range for both controller and switch, and pairs with both in range
// are skipped. The controller-only setters are tried only when c itself is out of range, since
// they take no switch.
TEST(LayoutV1, IndicesBeyondTheirLimitTouchNothingAndAnswerZero) {
    EEPROM_DATA_V1 settings;
    FillImage(settings, 0x77);
    const auto before = ImageBytes(settings);
    for (uint8_t c : {0, 2, 255}) {
        for (uint8_t s : {0, 2, 255}) {
            if (c < 2 && s < 2)
                continue;
            if (c >= 2) {
                settings.SetExprChnl(c, 1);
                settings.SetExprCC(c, 1);
            }
            settings.SetFSLatched(c, s, 1);
            settings.SetFSInvert(c, s, 1);
            settings.SetFSRepeat(c, s, 1);
            settings.SetFSOpMode(c, s, 1);
            settings.SetFSValue(c, s, 1);
            settings.SetOnCount(c, s, 1);
            settings.SetOffCount(c, s, 1);
            settings.SetOnByte(c, s, 0, 1);
            settings.SetOffByte(c, s, 0, 1);
            // The getters are summed into one check, which expects zero.
            EXPECT_EQ(settings.GetFSLatched(c, s) + settings.GetFSInvert(c, s) + settings.GetFSRepeat(c, s) +
                          settings.GetFSOpMode(c, s) + settings.GetFSValue(c, s) + settings.GetOnCount(c, s) +
                          settings.GetOffCount(c, s),
                      0);
            EXPECT_EQ(settings.GetOnBytes(c, s), nullptr);
            EXPECT_EQ(settings.GetOffBytes(c, s), nullptr);
        }
    }
    EXPECT_EQ(settings.GetExprChnl(2), 0);
    EXPECT_EQ(settings.GetExprCC(2), 0);
    // Slot 24 and above lie past the 24 byte slots of a switch.
    for (uint8_t k : {24, 25, 255}) {
        settings.SetOnByte(1, 1, k, 1);
        settings.SetOffByte(1, 1, k, 1);
    }
    EXPECT_TRUE(ChangedBytes(before, settings).empty());
}

TEST(LayoutV1, CountsAboveTheCapacityAreKeptAsStored) {
    EEPROM_DATA_V1 settings;
    // Counts are not clamped to the 24 slots, so 200 and 25 read back exactly as written.
    settings.SetOnCount(0, 1, 200);
    settings.SetOffCount(1, 0, 25);
    EXPECT_EQ(settings.GetOnCount(0, 1), 200);
    EXPECT_EQ(settings.GetOffCount(1, 0), 25);
}

} // namespace
