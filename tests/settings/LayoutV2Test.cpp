/*
 * Pins down where each setting of the 254-byte EEPROM_DATA_V2 image lives, byte by byte and bit by
 * bit. Fields() lists every one-byte or sub-byte field with its setter, getter, byte offset, bit
 * shift and width, and one test drives that whole table. The two-byte packed decimal values, the
 * translation and filter records, defaults, markers, bad indices and spare bytes each get their
 * own tests. Most tests fill the image with a known byte, take ImageBytes before a call, and
 * compare ChangedBytes, a map from offset to new byte, against exactly the bytes the layout says
 * should move.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

// One entry of the layout table. The setter and getter reach the field through the EEBASE
// interface, while offset, shift and width say which bits of the image it owns. This lets the test
// work out the expected byte without asking the class.
struct Field {
    std::string name;
    std::function<void(EEBASE&, uint8_t)> set;
    std::function<int(EEBASE&)> get;
    int offset;
    int shift;
    int width; // 8: a whole byte
};

// Each control takes 64 bytes from offset 4: two packed decimal bytes for ExprCC, a byte of
// channel, curve and mirror bits, the heel calibration byte, then two 30-byte switches (4 + 2 * 30
// = 64). Control 1 therefore starts at 68.
int ControlBase(int c) {
    return 4 + 64 * c;
}
// A switch starts 4 bytes into its control, so (0,0) is at 8, (0,1) at 38, (1,0) at 72 and (1,1)
// at 102. Within its 30 bytes: packed FSValue at +0 and +1, range bytes, on count at +4 and 11 on
// bytes from +5, off count at +16 and 11 off bytes from +17, the flag byte at +28 and a spare byte
// at +29.
int SwitchBase(int c, int s) {
    return 8 + 64 * c + 30 * s;
}

// ExprCC and FSValue are left out because they span two packed decimal bytes; the packed decimal
// tests cover them. The six global fields share bytes 1 to 3: byte 1 holds two flags and the 5-bit
// MIDISendDelay, and byte 3 holds two channel nibbles.
std::vector<Field> Fields() {
    std::vector<Field> fields = {
        {"MergeFlag", [](EEBASE& e, uint8_t v) { e.SetMergeFlag(v); },
         [](EEBASE& e) { return e.GetMergeFlag(); }, 1, 0, 1},
        {"BridgeDisable", [](EEBASE& e, uint8_t v) { e.SetBridgeDisable(v); },
         [](EEBASE& e) { return e.GetBridgeDisable(); }, 1, 1, 1},
        {"MIDISendDelay", [](EEBASE& e, uint8_t v) { e.SetMIDISendDelay(v); },
         [](EEBASE& e) { return e.GetMIDISendDelay(); }, 1, 2, 5},
        {"ZerbMode", [](EEBASE& e, uint8_t v) { e.SetZerbMode(v); },
         [](EEBASE& e) { return e.GetZerbMode(); }, 2, 0, 8},
        {"MustangChnlLwr", [](EEBASE& e, uint8_t v) { e.SetMustangChnlLwr(v); },
         [](EEBASE& e) { return e.GetMustangChnlLwr(); }, 3, 0, 4},
        {"MustangChnlUpr", [](EEBASE& e, uint8_t v) { e.SetMustangChnlUpr(v); },
         [](EEBASE& e) { return e.GetMustangChnlUpr(); }, 3, 4, 4},
    };
    // Two controls with two switches each. The lambdas capture the indices by value, because the
    // loop variables are gone by the time the table is used.
    for (uint8_t c = 0; c < 2; ++c) {
        const std::string ctl = "[c" + std::to_string(c) + "]";
        const int cb = ControlBase(c);
        fields.push_back({"ExprChnl" + ctl, [c](EEBASE& e, uint8_t v) { e.SetExprChnl(c, v); },
                          [c](EEBASE& e) { return e.GetExprChnl(c); }, cb + 2, 0, 4});
        fields.push_back({"ExprCurve" + ctl, [c](EEBASE& e, uint8_t v) { e.SetExprCurve(c, v); },
                          [c](EEBASE& e) { return e.GetExprCurve(c); }, cb + 2, 4, 3});
        fields.push_back({"FSMirrored" + ctl, [c](EEBASE& e, uint8_t v) { e.SetFSMirrored(c, v); },
                          [c](EEBASE& e) { return e.GetFSMirrored(c); }, cb + 2, 7, 1});
        fields.push_back({"ExprHeelCalib" + ctl, [c](EEBASE& e, uint8_t v) { e.SetExprHeelCalib(c, v); },
                          [c](EEBASE& e) { return e.GetExprHeelCalib(c); }, cb + 3, 0, 8});
        for (uint8_t s = 0; s < 2; ++s) {
            const std::string sw = "[c" + std::to_string(c) + "s" + std::to_string(s) + "]";
            const int base = SwitchBase(c, s);
            fields.push_back({"FSRangeMin" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSRangeMin(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSRangeMin(c, s); }, base + 2, 0, 8});
            fields.push_back({"FSRangeMax" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSRangeMax(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSRangeMax(c, s); }, base + 3, 0, 8});
            fields.push_back({"OnCount" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetOnCount(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetOnCount(c, s); }, base + 4, 0, 8});
            fields.push_back({"OffCount" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetOffCount(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetOffCount(c, s); }, base + 16, 0, 8});
            // Covers both ends of the 11-byte list and one position inside it.
            for (uint8_t k : {0, 2, 10}) {
                const std::string at = sw + "[" + std::to_string(k) + "]";
                // The getter indexes the pointer returned by GetOnBytes, so this also checks that
                // the pointer addresses base + 5 of the image.
                fields.push_back({"OnByte" + at, [c, s, k](EEBASE& e, uint8_t v) { e.SetOnByte(c, s, k, v); },
                                  [c, s, k](EEBASE& e) { return e.GetOnBytes(c, s)[k]; }, base + 5 + k, 0,
                                  8});
                fields.push_back(
                    {"OffByte" + at, [c, s, k](EEBASE& e, uint8_t v) { e.SetOffByte(c, s, k, v); },
                     [c, s, k](EEBASE& e) { return e.GetOffBytes(c, s)[k]; }, base + 17 + k, 0, 8});
            }
            // The flag byte at base + 28 holds latched, invert, repeat and wrap in bits 0 to 3,
            // and the 4-bit FSOpMode in the high nibble.
            fields.push_back({"FSLatched" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSLatched(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSLatched(c, s); }, base + 28, 0, 1});
            fields.push_back({"FSInvert" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSInvert(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSInvert(c, s); }, base + 28, 1, 1});
            fields.push_back({"FSRepeat" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSRepeat(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSRepeat(c, s); }, base + 28, 2, 1});
            fields.push_back({"FSWrap" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSWrap(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSWrap(c, s); }, base + 28, 3, 1});
            fields.push_back({"FSOpMode" + sw, [c, s](EEBASE& e, uint8_t v) { e.SetFSOpMode(c, s, v); },
                              [c, s](EEBASE& e) { return e.GetFSOpMode(c, s); }, base + 28, 4, 4});
        }
    }
    return fields;
}

// Every field, from three different surroundings and with three values: only the field's bits
// change, they hold the low bits of the value, and the getter answers exactly those bits.
TEST(LayoutV2, EveryFieldSitsAtItsBitsAndKeepsTheOtherBits) {
    for (const Field& field : Fields()) {
        // Selects the field's bits; ExprCurve, with width 3 and shift 4, gives 0x70. For a width
        // of 8 the shift happens in unsigned int, so the mask is 0xFF rather than 0.
        const uint8_t mask = static_cast<uint8_t>(((1u << field.width) - 1u) << field.shift);
        // All zeros, all ones and a mixed pattern around the field show a setter that clears or
        // sets neighbouring bits. The values likewise try all ones, all zeros and a pattern wider
        // than most fields.
        for (uint8_t fill : {0x00, 0xFF, 0x5A}) {
            for (uint8_t value : {0xFF, 0x00, 0x35}) {
                SCOPED_TRACE(testing::Message()
                             << field.name << " fill " << int(fill) << " value " << int(value));
                EEPROM_DATA_V2 settings;
                FillImage(settings, fill);
                const auto before = ImageBytes(settings);
                field.set(settings, value);
                // Keeps the fill outside the mask and the value's low bits inside. For ExprCurve
                // with fill 0x5A and value 0x35: 0x5A & 0x8F = 0x0A and (0x35 << 4) & 0x70 = 0x50,
                // so the stored byte is 0x5A and nothing may change.
                const auto stored = static_cast<uint8_t>((fill & ~mask) | ((value << field.shift) & mask));
                std::map<int, uint8_t> expected;
                // A write that leaves a byte as it was counts as no change, so the offset is
                // expected only when the byte differs. Any other changed byte fails the
                // comparison.
                if (stored != fill)
                    expected[field.offset] = stored;
                EXPECT_EQ(ChangedBytes(before, settings), expected);
                // The getter must return the value's low width bits, unshifted; 0x35 through a
                // 3-bit field reads back 5.
                EXPECT_EQ(field.get(settings), (value << field.shift & mask) >> field.shift);
            }
        }
    }
}

TEST(LayoutV2, BitFieldSettersCutTheValueToTheField) {
    EEPROM_DATA_V2 settings;
    // MIDISendDelay keeps 5 bits, so 33 (0b100001) reads back 1; FSOpMode keeps 4, so 18 (0b10010)
    // reads back 2.
    settings.SetMIDISendDelay(33);
    EXPECT_EQ(settings.GetMIDISendDelay(), 1);
    settings.SetFSOpMode(0, 0, 18);
    EXPECT_EQ(settings.GetFSOpMode(0, 0), 2);
    FillImage(settings, 0x00);
    // Upper Mustang nibble of byte 3: writing 0x1F stores 0xF in the high nibble and keeps the low
    // 0xA, giving 0xFA.
    settings.GetImage()[3] = 0x0A;
    settings.SetMustangChnlUpr(0x1F);
    EXPECT_EQ(settings.GetImage()[3], 0xFA);
}

// One packed decimal write. tensOnes is the expected byte at offset, with tens in the high nibble
// and ones in the low one; hundreds is the digit expected in the low bits of offset + 1.
struct PackedCase {
    uint8_t c, s;
    bool switchValue;
    uint8_t value;
    int offset;
    uint8_t tensOnes;
    uint8_t hundreds;
};

// Offsets come from ControlBase for ExprCC and SwitchBase for FSValue. For example, 127 at offset
// 4 gives 0x27 and a hundreds digit of 1, and 255 at offset 8 gives 0x55 and 2.
TEST(LayoutV2, ThreeDigitValuesArePackedDecimalAndKeepTheHighNibble) {
    const PackedCase cases[] = {
        {0, 0, false, 127, 4, 0x27, 1}, {1, 0, false, 64, 68, 0x64, 0}, {0, 0, true, 255, 8, 0x55, 2},
        {0, 1, true, 99, 38, 0x99, 0},  {1, 0, true, 100, 72, 0x00, 1}, {1, 1, true, 7, 102, 0x07, 0},
    };
    for (const PackedCase& t : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << t.offset << " value " << int(t.value));
        EEPROM_DATA_V2 settings;
        FillImage(settings, 0xEE);
        const auto before = ImageBytes(settings);
        if (t.switchValue)
            settings.SetFSValue(t.c, t.s, t.value);
        else
            settings.SetExprCC(t.c, t.value);
        std::map<int, uint8_t> expected = {{t.offset, t.tensOnes}};
        // With a fill of 0xEE, the hundreds byte keeps its high nibble 0xE and takes the digit in
        // its low nibble, so 127 gives 0xE1.
        const auto hundredsByte = static_cast<uint8_t>(0xE0 | t.hundreds);
        if (hundredsByte != 0xEE)
            expected[t.offset + 1] = hundredsByte;
        EXPECT_EQ(ChangedBytes(before, settings), expected);
        EXPECT_EQ(t.switchValue ? settings.GetFSValue(t.c, t.s) : settings.GetExprCC(t.c), t.value);
    }
}

// Each write replaces the previous one in the same bytes, and ASSERT stops at the first value that
// does not round trip.
TEST(LayoutV2, EveryByteValueReadsBackThroughPackedDecimal) {
    EEPROM_DATA_V2 settings;
    for (int v = 0; v < 256; ++v) {
        settings.SetExprCC(1, static_cast<uint8_t>(v));
        settings.SetFSValue(1, 1, static_cast<uint8_t>(v));
        ASSERT_EQ(settings.GetExprCC(1), v);
        ASSERT_EQ(settings.GetFSValue(1, 1), v);
    }
}

TEST(LayoutV2, PackedDecimalGetterDoesNotCheckTheDigits) {
    EEPROM_DATA_V2 settings;
    settings.GetImage()[8] = 0xFF;
    settings.GetImage()[9] = 0xF3;
    // The getter adds the nibbles without a range check. Byte 8, 0xFF, gives 15 * 10 + 15 = 165;
    // the low nibble 3 of 0xF3 gives 300; the high nibble F of byte 9 is ignored.
    EXPECT_EQ(settings.GetFSValue(0, 0), 165 + 300);
}

TEST(LayoutV2, ChannelTranslationRecords) {
    for (uint8_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(int(k));
        EEPROM_DATA_V2 settings;
        FillImage(settings, 0xFC);
        const auto before = ImageBytes(settings);
        settings.SetChXlat(k, 3, 2, 0x1F, 0x2A); // only the low bit of active and keep, low nibbles count
        // Channel records are 16 bytes each from 132: two bytes of translation, then the 14-byte
        // filter record.
        const int at = 132 + 16 * k;
        // 0xAF holds to's low nibble 0xA over from's low nibble 0xF. 0xFD is the fill 0xFC with
        // bit 0 set by active 3 and bit 1 cleared by keep 2, while the other six bits are kept.
        EXPECT_EQ(ChangedBytes(before, settings), (std::map<int, uint8_t>{{at, 0xAF}, {at + 1, 0xFD}}));
        int active = -1, keep = -1, from = -1, to = -1;
        settings.GetChXlat(k, active, keep, from, to);
        EXPECT_EQ(std::vector<int>({active, keep, from, to}), std::vector<int>({1, 0, 15, 10}));
    }
}

TEST(LayoutV2, ControllerTranslationRecords) {
    for (uint8_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(int(k));
        EEPROM_DATA_V2 settings;
        FillImage(settings, 0xEE);
        const auto before = ImageBytes(settings);
        settings.SetCcXlat(k, 0x0D, 7, 3, 0x12, 0x34, 200, 201);
        // Controller records are 4 bytes each, starting at 228 just after the six channel records
        // end at 227, and filling bytes 228 to 251.
        const int at = 228 + 4 * k;
        // keep 1, stored code 9, locat 5; to 4 over from 2
        EXPECT_EQ(ChangedBytes(before, settings),
                  (std::map<int, uint8_t>{
                      {at, 0x80 | (9 << 3) | 5}, {at + 1, 0x42}, {at + 2, 200}, {at + 3, 201}}));
        int l = -1, o = -1, kp = -1, fc = -1, tc = -1, fcc = -1, tcc = -1;
        settings.GetCcXlat(k, l, o, kp, fc, tc, fcc, tcc);
        EXPECT_EQ(std::vector<int>({l, o, kp, fc, tc, fcc, tcc}),
                  std::vector<int>({5, 7, 1, 2, 4, 200, 201}));
    }
}

TEST(LayoutV2, OperationCodesMapBetweenListAndStored) {
    struct Case {
        int listCode;
        int stored;
        int readBack;
    };
    // List codes 0 to 5 and 11 to 15 are stored as they are; 6 to 8 are stored as 8 to 10; other
    // codes keep their low four bits, so 16 stores 0, 27 stores 11 and -1 stores 15. Stored 8 to
    // 10 read back as 6 to 8, so list code 9, stored as 9, reads back as 7.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1},    {5, 5, 5},    {6, 8, 6},  {7, 9, 7},    {8, 10, 8},
                          {9, 9, 7}, {11, 11, 11}, {15, 15, 15}, {16, 0, 0}, {27, 11, 11}, {-1, 15, 15}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.listCode);
        EEPROM_DATA_V2 settings;
        settings.SetCcXlat(2, 0, t.listCode, 0, 0, 0, 0, 0);
        // Record 2 starts at 228 + 4 * 2 = 236, and its operation code sits in bits 3 to 6.
        EXPECT_EQ((settings.GetImage()[236] >> 3) & 0x0F, t.stored);
        int l, o, kp, fc, tc, fcc, tcc;
        settings.GetCcXlat(2, l, o, kp, fc, tc, fcc, tcc);
        EXPECT_EQ(o, t.readBack);
    }
    // Stored codes 6 and 7 never come from the list but may come from a box.
    for (int stored : {6, 7}) {
        EEPROM_DATA_V2 settings;
        // Writing the stored code straight into record 0 reaches the codes the list mapping never
        // produces.
        settings.GetImage()[228] = static_cast<uint8_t>(stored << 3);
        int l, o, kp, fc, tc, fcc, tcc;
        settings.GetCcXlat(0, l, o, kp, fc, tc, fcc, tcc);
        EXPECT_EQ(o, stored);
    }
}

TEST(LayoutV2, FilterRecordsAreFourteenBytesInsideTheChannelRecords) {
    for (uint8_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(int(k));
        EEPROM_DATA_V2 settings;
        FillImage(settings, 0xEE);
        const auto before = ImageBytes(settings);
        // Six 16-bit fields and two byte fields fill 14 bytes; the last field is 0x0F.
        const FILTER_REC filters{0x0102, 0x0304, 0x0506, 0x0708, 0x090A, 0x0B0C, 0x0D, 0x0E + 1};
        settings.SetFilters(k, &filters);
        std::map<int, uint8_t> expected;
        // Each 16-bit field is stored low byte first, so 0x0102 becomes 0x02, 0x01; the two single
        // bytes follow.
        const uint8_t bytes[14] = {0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08,
                                   0x07, 0x0A, 0x09, 0x0C, 0x0B, 0x0D, 0x0F};
        for (int i = 0; i < 14; ++i)
            expected[134 + 16 * k + i] = bytes[i];
        EXPECT_EQ(ChangedBytes(before, settings), expected);
        const FILTER_REC* read = settings.GetFilters(k);
        ASSERT_NE(read, nullptr);
        // GetFilters returns a pointer into the image at 134 + 16 * k, not into a separate record.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(read), settings.GetImage() + 134 + 16 * k);
        EXPECT_EQ(read->Filter_NO, 0x0B0C);
        EXPECT_EQ(read->Filter2, 0x0D);
    }
}

TEST(LayoutV2, DefaultsGiveTheFactoryImage) {
    EEPROM_DATA_V2 settings;
    FillImage(settings, 0x5A);
    settings.SetDefaults();
    // The factory image is zero except for: byte 0, the size 254; byte 2, ZerbMode 1; byte 252,
    // the 0x42 marker; heel calibration 64 at cb + 3; range max 98 at base + 3; the third on byte,
    // 127, at base + 7; and the wrap flag, bit 3 of base + 28, in each switch. The 0x5A fill must
    // vanish from every byte, spares included.
    std::vector<uint8_t> expected(254, 0);
    expected[0] = 0xFE, expected[2] = 0x01, expected[252] = 0x42;
    for (int at : {7, 71})
        expected[at] = 0x40;
    for (int at : {11, 41, 75, 105})
        expected[at] = 0x62;
    for (int at : {15, 45, 79, 109})
        expected[at] = 0x7F;
    for (int at : {36, 66, 100, 130})
        expected[at] = 0x08;
    EXPECT_EQ(ImageBytes(settings), expected);
    EXPECT_EQ(settings.GetFSWrap(1, 1), 1);
    EXPECT_EQ(settings.GetFSRangeMax(0, 1), 98);
    EXPECT_EQ(settings.GetExprHeelCalib(1), 64);
    EXPECT_EQ(settings.GetOnCount(0, 0), 0);
    EXPECT_EQ(settings.GetZerbMode(), 1);
}

TEST(LayoutV2, MarkersSizeAndVersion) {
    EEPROM_DATA_V2 settings;
    FillImage(settings, 0x11);
    const auto before = ImageBytes(settings);
    settings.SetMarkers();
    // Writes only the size at byte 0 and the version marker at 252, leaving the 0x11 fill
    // everywhere else.
    EXPECT_EQ(ChangedBytes(before, settings), (std::map<int, uint8_t>{{0, 254}, {252, 0x42}}));
    EXPECT_EQ(settings.GetImageSize(), 254);
    EXPECT_EQ(settings.GetLayoutVersion(), 2);
    // Each on or off list holds 11 bytes: base + 5 to + 15 and base + 17 to + 27.
    EXPECT_EQ(settings.GetMaxOnBytes(0, 0), 11);
    EXPECT_EQ(settings.GetMaxOffBytes(1, 1), 11);
}

TEST(LayoutV2, IndicesBeyondTheirLimitTouchNothing) {
    EEPROM_DATA_V2 settings;
    FillImage(settings, 0x77);
    const auto before = ImageBytes(settings);
    // Control indices 2 and up lie outside the two controls, so each setter must do nothing and
    // each getter must return 0 or nullptr.
    for (uint8_t c : {2, 4, 255}) {
        settings.SetExprChnl(c, 1);
        settings.SetExprCC(c, 1);
        settings.SetExprCurve(c, 1);
        settings.SetFSMirrored(c, 0);
        settings.SetExprHeelCalib(c, 1);
        EXPECT_EQ(settings.GetExprChnl(c) + settings.GetExprCC(c) + settings.GetExprCurve(c) +
                      settings.GetFSMirrored(c) + settings.GetExprHeelCalib(c),
                  0);
        // s = 2 lies outside the two switches; here both indices are out of range, and the two
        // calls after this loop try a bad switch under a valid control.
        for (uint8_t s : {0, 2}) {
            settings.SetFSLatched(c, s, 0);
            settings.SetFSValue(c, s, 1);
            settings.SetFSRangeMin(c, s, 1);
            settings.SetFSRangeMax(c, s, 1);
            settings.SetFSWrap(c, s, 0);
            settings.SetFSOpMode(c, s, 1);
            settings.SetOnCount(c, s, 1);
            settings.SetOffCount(c, s, 1);
            settings.SetOnByte(c, s, 0, 1);
            settings.SetOffByte(c, s, 0, 1);
            EXPECT_EQ(settings.GetOnBytes(c, s), nullptr);
            EXPECT_EQ(settings.GetOffBytes(c, s), nullptr);
            EXPECT_EQ(settings.GetFSValue(c, s) + settings.GetFSRangeMax(c, s) + settings.GetOnCount(c, s),
                      0);
        }
    }
    settings.SetOnByte(0, 2, 0, 1);
    settings.SetFSLatched(0, 2, 0);
    // List index 11 is one past the last of the 11 bytes.
    for (uint8_t k : {11, 12, 255}) {
        settings.SetOnByte(0, 0, k, 1);
        settings.SetOffByte(1, 1, k, 1);
    }
    const FILTER_REC filters{};
    // Records exist for k 0 to 5. For 6 and up, the getters must leave their output arguments as
    // they were, which the -5 and -6 values show.
    for (uint8_t k : {6, 7, 255}) {
        settings.SetChXlat(k, 0, 0, 0, 0);
        settings.SetCcXlat(k, 0, 0, 0, 0, 0, 0, 0);
        settings.SetFilters(k, &filters);
        EXPECT_EQ(settings.GetFilters(k), nullptr);
        int a = -5, b = -5, f = -5, t = -5;
        settings.GetChXlat(k, a, b, f, t);
        EXPECT_EQ(std::vector<int>({a, b, f, t}), std::vector<int>(4, -5));
        int l = -6, o = -6, kp = -6, fc = -6, tc = -6, fcc = -6, tcc = -6;
        settings.GetCcXlat(k, l, o, kp, fc, tc, fcc, tcc);
        EXPECT_EQ(std::vector<int>({l, o, kp, fc, tc, fcc, tcc}), std::vector<int>(7, -6));
    }
    settings.SetFilters(0, nullptr);
    // Every call above must leave all 254 bytes as filled.
    EXPECT_TRUE(ChangedBytes(before, settings).empty());
}

TEST(LayoutV2, SpareBytesAreNeverWrittenByFieldOperations) {
    EEPROM_DATA_V2 settings;
    FillImage(settings, 0x00);
    for (uint8_t c = 0; c < 2; ++c)
        for (uint8_t s = 0; s < 2; ++s) {
            // Each field is written at its widest value, so a write spilling past its field would
            // show in the spare bytes.
            settings.SetFSOpMode(c, s, 0xFF);
            settings.SetFSWrap(c, s, 1);
            settings.SetFSValue(c, s, 255);
        }
    settings.SetMIDISendDelay(0xFF);
    settings.SetMergeFlag(1);
    settings.SetBridgeDisable(1);
    // Byte base + 29 of each switch and byte 253 after the marker belong to no field.
    for (int at : {37, 67, 101, 131, 253})
        EXPECT_EQ(settings.GetImage()[at], 0) << at;
    EXPECT_EQ(settings.GetImage()[1], 0x7F); // bit 7 unused
}

} // namespace
