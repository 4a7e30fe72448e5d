/*
 * Checks the XML text that settings objects of both layouts write, and what they read back from
 * it. The factory-default text must match a golden file. Every text must keep a strict line shape,
 * and each list byte must add a fixed number of lines. Reading written text must restore the
 * image. ExpectWellFormedText walks a text line by line while tracking nesting depth, and the
 * tests build expected fragments with Line and Leaf and search for them. Cross-layout tests feed
 * one layout's text to the other and check which fields carry over and which take fixed answers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "SettingsTestObjects.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

// Each search resumes one past the last match, so overlapping matches all count: "aaa" holds "aa"
// twice.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string Line(int depth, const std::string& content) {
    // Builds one line in the shape the checker demands, for example Line(2, "<X>") gives six
    // spaces, "<X>", then CR LF.
    return std::string(depth * 3, ' ') + content + "\r\n";
}

// Builds an element holding a decimal value on one line, for example Leaf(3, "ExprCC", 231) gives
// nine spaces, "<ExprCC>231</ExprCC>", then CR LF.
std::string Leaf(int depth, const std::string& name, int value) {
    return Line(depth, "<" + name + ">" + std::to_string(value) + "</" + name + ">");
}

// Every line ends in CR LF, holds one tag or one leaf, and is indented by three spaces per
// level of the elements open around it.
void ExpectWellFormedText(const std::string& text) {
    ASSERT_GE(text.size(), 2u);
    // The text must end with the closing root line and begin with the XML declaration line
    // followed by the opening root line.
    EXPECT_EQ(text.substr(text.size() - 11), "</ZERB20>\r\n");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ZERB20>\r\n", 0), 0u);
    // Together these two checks require every LF to follow a CR and every CR to precede an LF, so
    // no bare line end can slip in.
    EXPECT_EQ(CountOf(text, "\n"), CountOf(text, "\r\n"));
    EXPECT_EQ(CountOf(text, "\r"), CountOf(text, "\r\n"));
    int depth = 0;
    // Skips the declaration line, so the root's opening line is the first one checked, at depth 0.
    size_t start = text.find("\r\n") + 2;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        const size_t indent = line.find('<');
        const std::string tag = line.substr(indent);
        const bool closing = tag.rfind("</", 0) == 0;
        const bool leaf = !closing && tag.find("</") != std::string::npos;
        // A closing line is indented at the depth outside its element, so depth drops before the
        // indent check. An opening line is checked at its own depth and raises the depth
        // afterwards.
        if (closing)
            --depth;
        ASSERT_EQ(line.find_first_not_of(' '), indent) << line;
        ASSERT_EQ(static_cast<int>(indent), depth * 3) << line;
        if (!closing && !leaf)
            ++depth;
        if (leaf) {
            // Takes the text between the first '>' and the "</". It must be unsigned decimal
            // digits with no leading zero, so "-1", "007" or an empty value fail.
            const std::string value = tag.substr(tag.find('>') + 1, tag.find("</") - tag.find('>') - 1);
            ASSERT_FALSE(value.empty()) << line;
            ASSERT_EQ(value.find_first_not_of("0123456789"), std::string::npos) << line;
            ASSERT_TRUE(value == "0" || value[0] != '0') << line;
        }
    }
    // Every element that opened must have closed.
    EXPECT_EQ(depth, 0);
}

TEST(SettingsXml, FactoryDefaultTextIsTheGoldenFile) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    const std::string text = settings.ToXml();
    EXPECT_EQ(text, ReadTestData("factory-default-v2.z20"));
    // The size and line count pin the default text in numbers as well, so a mismatch with the
    // golden file shows what kind of change happened.
    EXPECT_EQ(text.size(), 6774u);
    EXPECT_EQ(CountOf(text, "\r\n"), 221);
    ExpectWellFormedText(text);
}

TEST(SettingsXml, PopulatedTextsAreWellFormedAndEachListByteAddsThreeLines) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        EEPROM_DATA_V1 v1;
        EEPROM_DATA_V2 v2;
        for (EEBASE* settings : std::initializer_list<EEBASE*>{&v1, &v2}) {
            SetEveryField(*settings, seed);
            const std::string text = settings->ToXml();
            int listBytes = 0;
            // Two controls with two switches each; the per-switch on and off counts give the
            // number of list bytes.
            for (uint8_t c = 0; c < 2; ++c)
                for (uint8_t s = 0; s < 2; ++s)
                    listBytes += settings->GetOnCount(c, s) + settings->GetOffCount(c, s);
            EXPECT_EQ(CountOf(text, "\r\n"), 221 + 3 * listBytes);
            ExpectWellFormedText(text);
        }
    }
}

TEST(SettingsXml, ListLinesCarryTheBytesInOrder) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetOnCount(1, 1, 2);
    // Values are written in decimal, so 0xB3 appears as 179.
    settings.SetOnByte(1, 1, 0, 0xB3);
    settings.SetOnByte(1, 1, 1, 5);
    const std::string text = settings.ToXml();
    // Expected tail of the text: control 1, switch 1's on list with two entries, then an empty off
    // list written as an opening and a closing line with nothing between, then the closing lines
    // of the switch and of the switch group.
    const std::string expected = Line(5, "<ONBYTES>") + Line(6, "<ONBYTE>") + Leaf(7, "data", 179) +
                                 Line(6, "</ONBYTE>") + Line(6, "<ONBYTE>") + Leaf(7, "data", 5) +
                                 Line(6, "</ONBYTE>") + Line(5, "</ONBYTES>") + Line(5, "<OFFBYTES>") +
                                 Line(5, "</OFFBYTES>") + Line(4, "</SWITCH>") + Line(3, "</SWITCHES>");
    const size_t at = text.find(expected);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(CountOf(text.substr(at), "<SWITCH>"), 0); // the last switch of the last control
}

TEST(SettingsXml, ValuesAreWrittenAsTheGettersAnswerThem) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetMIDISendDelay(31);
    settings.SetMustangChnlUpr(15);
    uint8_t* image = settings.GetImage();
    image[4] = 0x99, image[5] = 0xF9; // ExprCC 999 from a box: its low 8 bits are written
    // Filter fields are written with their full 16-bit values: 0xFFFF as 65535 and 0x8000 as
    // 32768.
    const FILTER_REC filters{0xFFFF, 1, 2, 3, 4, 0x8000, 0xFF, 0};
    settings.SetFilters(5, &filters);
    // The seven CC translation values set for entry 3 must appear in this field order inside one
    // CC_XLAT element.
    settings.SetCcXlat(3, 7, 7, 1, 15, 14, 127, 0);
    image[228] = 6 << 3; // stored code 6 answers list code 6
    const std::string text = settings.ToXml();
    EXPECT_NE(text.find(Leaf(1, "MIDISendDelay", 31)), std::string::npos);
    EXPECT_NE(text.find(Leaf(1, "MustangChnlUpr", 15)), std::string::npos);
    EXPECT_NE(text.find(Leaf(3, "ExprCC", 999 % 256)), std::string::npos);
    EXPECT_NE(text.find(Leaf(3, "Filter_PB", 65535) + Leaf(3, "Filter_CP", 1)), std::string::npos);
    EXPECT_NE(text.find(Leaf(3, "Filter_NO", 32768) + Leaf(3, "Filter2", 255)), std::string::npos);
    EXPECT_NE(text.find(Line(2, "<CC_XLAT>") + Leaf(3, "CCXLocat", 7) + Leaf(3, "CCXOper", 7) +
                        Leaf(3, "CCXKeep", 1) + Leaf(3, "CCXFromCH", 15) + Leaf(3, "CCXToCH", 14) +
                        Leaf(3, "CCXFromCC", 127) + Leaf(3, "CCXToCC", 0)),
              std::string::npos);
    // The first CC_XLAT entry takes its operation from the upper bits of byte 228, so it writes 6.
    EXPECT_NE(text.find(Line(1, "<CC_XLATS>") + Line(2, "<CC_XLAT>") + Leaf(3, "CCXLocat", 0) +
                        Leaf(3, "CCXOper", 6)),
              std::string::npos);
}

// Layout 1 has none of these fields, so its text writes fixed answers. Heel calibration is 64 for
// each of the 2 controls, range maximum 99 and wrap 0 for each of the 4 switches, and zeros in all
// 6 filter and translation entries. A count of 24 writes 24 list bytes.
TEST(SettingsXml, VersionOneWritesItsFixedAnswers) {
    EEPROM_DATA_V1 settings;
    settings.SetDefaults();
    settings.SetOnCount(0, 0, 24);
    const std::string text = settings.ToXml();
    EXPECT_EQ(CountOf(text, "\r\n"), 221 + 3 * 24);
    EXPECT_EQ(CountOf(text, Leaf(3, "ExprHeelCalib", 64)), 2);
    EXPECT_EQ(CountOf(text, Leaf(5, "FSRangeMax", 99)), 4);
    EXPECT_EQ(CountOf(text, Leaf(5, "FSWrap", 0)), 4);
    EXPECT_EQ(CountOf(text, Leaf(3, "Filter_PB", 0)), 6);
    EXPECT_EQ(CountOf(text, Leaf(3, "Filter2", 0)), 6);
    EXPECT_EQ(CountOf(text, Leaf(3, "CCXOper", 0)), 6);
    ExpectWellFormedText(text);
}

// Layout 2 lists hold 11 bytes, so both 200 and 12 write 11 entries. Layout 1 holds 24, so 255
// writes 24.
TEST(SettingsXml, ACountAboveTheCapacityWritesTheCapacity) {
    EEPROM_DATA_V2 v2;
    v2.SetDefaults();
    v2.SetOnCount(0, 0, 200);
    v2.SetOffCount(1, 1, 12);
    EXPECT_EQ(CountOf(v2.ToXml(), "<ONBYTE>"), 11);
    EXPECT_EQ(CountOf(v2.ToXml(), "<OFFBYTE>"), 11);
    EEPROM_DATA_V1 v1;
    v1.SetOnCount(1, 0, 255);
    EXPECT_EQ(CountOf(v1.ToXml(), "<ONBYTE>"), 24);
}

// The target images are prefilled with 0xEE, so any byte that FromXml fails to write shows up as a
// mismatch. Twenty seeds are run for each layout.
TEST(SettingsXml, RoundTripKeepsEveryFieldInBothLayouts) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        EEPROM_DATA_V1 v1, v1Back;
        EEPROM_DATA_V2 v2, v2Back;
        SetEveryField(v1, seed);
        SetEveryField(v2, seed);
        FillImage(v1Back, 0xEE);
        FillImage(v2Back, 0xEE);
        ASSERT_TRUE(v1Back.FromXml(v1.ToXml()));
        ASSERT_TRUE(v2Back.FromXml(v2.ToXml()));
        EXPECT_EQ(ImageBytes(v1Back), ImageBytes(v1));
        EXPECT_EQ(ImageBytes(v2Back), ImageBytes(v2));
    }
}

// Reading layout 2 text into layout 1 keeps every field the two layouts share, including list
// counts and list bytes.
TEST(SettingsXml, VersionTwoTextIntoVersionOneKeepsWhatVersionOneHolds) {
    EEPROM_DATA_V2 v2;
    SetEveryField(v2, 7);
    EEPROM_DATA_V1 v1;
    ASSERT_TRUE(v1.FromXml(v2.ToXml()));
    EXPECT_EQ(v1.GetMergeFlag(), v2.GetMergeFlag());
    EXPECT_EQ(v1.GetZerbMode(), v2.GetZerbMode());
    EXPECT_EQ(v1.GetMustangChnlLwr(), v2.GetMustangChnlLwr());
    EXPECT_EQ(v1.GetMustangChnlUpr(), v2.GetMustangChnlUpr());
    for (uint8_t c = 0; c < 2; ++c) {
        EXPECT_EQ(v1.GetExprChnl(c), v2.GetExprChnl(c));
        EXPECT_EQ(v1.GetExprCC(c), v2.GetExprCC(c));
        for (uint8_t s = 0; s < 2; ++s) {
            EXPECT_EQ(v1.GetFSLatched(c, s), v2.GetFSLatched(c, s));
            EXPECT_EQ(v1.GetFSInvert(c, s), v2.GetFSInvert(c, s));
            EXPECT_EQ(v1.GetFSRepeat(c, s), v2.GetFSRepeat(c, s));
            EXPECT_EQ(v1.GetFSOpMode(c, s), v2.GetFSOpMode(c, s));
            EXPECT_EQ(v1.GetFSValue(c, s), v2.GetFSValue(c, s));
            ASSERT_EQ(v1.GetOnCount(c, s), v2.GetOnCount(c, s));
            ASSERT_EQ(v1.GetOffCount(c, s), v2.GetOffCount(c, s));
            for (int k = 0; k < v1.GetOnCount(c, s); ++k)
                EXPECT_EQ(v1.GetOnBytes(c, s)[k], v2.GetOnBytes(c, s)[k]);
            for (int k = 0; k < v1.GetOffCount(c, s); ++k)
                EXPECT_EQ(v1.GetOffBytes(c, s)[k], v2.GetOffBytes(c, s)[k]);
        }
    }
    EXPECT_EQ(v1.GetImage()[0], 242); // SetDefaults ran, with its markers
    EXPECT_EQ(v1.GetImage()[241], 0x42);
}

// Reading layout 1 text into layout 2 narrows the values: merge flag to bit 0, channel to its low
// nibble, and switch value modulo 256. Fields missing from layout 1 take its fixed answers, and a
// 24-byte list is cut to its first 11 bytes.
TEST(SettingsXml, VersionOneTextIntoVersionTwoTakesVersionOneAnswers) {
    EEPROM_DATA_V1 v1;
    SetEveryField(v1, 3);
    v1.SetOnCount(1, 1, 24);
    for (uint8_t k = 0; k < 24; ++k)
        v1.SetOnByte(1, 1, k, static_cast<uint8_t>(100 + k));
    EEPROM_DATA_V2 v2;
    ASSERT_TRUE(v2.FromXml(v1.ToXml()));
    EXPECT_EQ(v2.GetMergeFlag(), v1.GetMergeFlag() & 1);
    EXPECT_EQ(v2.GetExprChnl(1), v1.GetExprChnl(1) & 15);
    EXPECT_EQ(v2.GetFSValue(1, 0), v1.GetFSValue(1, 0) % 256);
    for (uint8_t c = 0; c < 2; ++c) {
        EXPECT_EQ(v2.GetExprHeelCalib(c), 64);
        EXPECT_EQ(v2.GetExprCurve(c), 0);
        for (uint8_t s = 0; s < 2; ++s) {
            EXPECT_EQ(v2.GetFSWrap(c, s), 0);
            EXPECT_EQ(v2.GetFSRangeMin(c, s), 0);
            EXPECT_EQ(v2.GetFSRangeMax(c, s), 99);
        }
    }
    EXPECT_EQ(v2.GetOnCount(1, 1), 11); // the list holds 11: the first 11 bytes are taken
    for (uint8_t k = 0; k < 11; ++k)
        EXPECT_EQ(v2.GetOnBytes(1, 1)[k], 100 + k);
    for (uint8_t k = 0; k < 6; ++k) {
        int a, b, f, t;
        v2.GetChXlat(k, a, b, f, t);
        EXPECT_EQ(a + b + f + t, 0);
        const FILTER_REC* filters = v2.GetFilters(k);
        EXPECT_EQ(filters->Filter_PB + filters->Filter_NO + filters->Filter2, 0);
    }
}

TEST(SettingsXml, SharedOperationCodeComesBackAsTheStoredCodeOfItsListCode) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    // The upper bits of byte 232 hold entry 4's stored operation code, 6. It is written as list
    // code 6, and reading list code 6 back stores 8.
    settings.GetImage()[228 + 4] = 6 << 3;
    EEPROM_DATA_V2 loaded;
    ASSERT_TRUE(loaded.FromXml(settings.ToXml()));
    EXPECT_EQ(loaded.GetImage()[228 + 4] >> 3, 8);
}

} // namespace
