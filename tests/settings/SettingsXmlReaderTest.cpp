/*
 * Checks how FromXml turns settings text into the image of a version one or version two object. It
 * covers which texts are refused, which elements set which fields, how values are converted and
 * lists counted, and how missing, surplus or unclosed elements are handled. It also checks how
 * version one drops what it cannot hold. Small helpers wrap a body in the ZERB20, CONTROLS,
 * CONTROL and SWITCH tags, so each test states only the elements it needs. Most tests compare
 * whole images through ImageBytes, so a stray change anywhere in the image fails them.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "SettingsTestObjects.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

std::string Wrap(const std::string& body) {
    return "<ZERB20>" + body + "</ZERB20>";
}

std::string Switch(const std::string& body) {
    return "<SWITCH>" + body + "</SWITCH>";
}

std::string Control(const std::string& body) {
    return "<CONTROL>" + body + "</CONTROL>";
}

std::string Controls(const std::string& body) {
    return "<CONTROLS>" + body + "</CONTROLS>";
}

// The image the reader gives for a text with only <ZERB20>: defaults with the top-level fields 0.
std::vector<uint8_t> RootOnlyImage(EEBASE& settings) {
    settings.SetDefaults();
    settings.SetZerbMode(0);
    return ImageBytes(settings);
}

TEST(SettingsXmlReader, TextWithoutTheRootTagChangesNothing) {
    // The root tag must appear exactly as <ZERB20>, in upper case and with its closing bracket,
    // and an XML declaration alone is not enough; each refused text must leave the seed 11 values
    // in place.
    for (const std::string text :
         {"", "hello", "<ZERB2>", "<zerb20>", "<ZERB20", "<?xml version=\"1.0\"?>"}) {
        SCOPED_TRACE(text);
        EEPROM_DATA_V2 settings;
        SetEveryField(settings, 11);
        const auto before = ImageBytes(settings);
        EXPECT_FALSE(settings.FromXml(text));
        EXPECT_EQ(ImageBytes(settings), before);
    }
}

TEST(SettingsXmlReader, RootTagAloneGivesDefaultsWithTopLevelZero) {
    EEPROM_DATA_V2 settings, expected;
    // All the seed 5 values must be replaced, so a text with only the root tag resets the whole
    // object instead of merging into it.
    SetEveryField(settings, 5);
    ASSERT_TRUE(settings.FromXml("<ZERB20>"));
    EXPECT_EQ(ImageBytes(settings), RootOnlyImage(expected));
    EXPECT_EQ(settings.GetZerbMode(), 0);
}

TEST(SettingsXmlReader, OptionalElementsKeepTheirDefaultsAndEmptyOnesSetZero) {
    EEPROM_DATA_V2 settings;
    ASSERT_TRUE(
        settings.FromXml(Wrap(Controls(Control("<ExprChnl>3</ExprChnl>" + Switch("<FSOpMode>2</FSOpMode>")) +
                                       Control("<ExprCurve></ExprCurve><ExprHeelCalib> </ExprHeelCalib>"
                                               "<FSMirrored>1</FSMirrored>" +
                                               Switch("<FSWrap></FSWrap><FSRangeMax>\r\n</FSRangeMax>"
                                                      "<FSRangeMin>4</FSRangeMin>"))))));
    // Absent elements keep their defaults (ExprHeelCalib 64, FSWrap 1, FSRangeMax 98), while an
    // element that is present but empty or holds only whitespace sets 0.
    EXPECT_EQ(settings.GetExprChnl(0), 3);
    EXPECT_EQ(settings.GetExprHeelCalib(0), 64);
    EXPECT_EQ(settings.GetFSOpMode(0, 0), 2);
    EXPECT_EQ(settings.GetFSWrap(0, 0), 1);
    EXPECT_EQ(settings.GetFSRangeMax(0, 0), 98);
    EXPECT_EQ(settings.GetExprHeelCalib(1), 0);
    EXPECT_EQ(settings.GetFSMirrored(1), 1);
    EXPECT_EQ(settings.GetFSWrap(1, 0), 0);
    EXPECT_EQ(settings.GetFSRangeMax(1, 0), 0);
    EXPECT_EQ(settings.GetFSRangeMin(1, 0), 4);
    EXPECT_EQ(settings.GetFSWrap(1, 1), 1); // no second SWITCH in control 1
}

TEST(SettingsXmlReader, ValueForms) {
    struct Case {
        std::string body;
        std::function<int(EEBASE&)> get;
        int expected;
    };
    // Leading whitespace is skipped, digits stop at the first non-digit, and a value not starting
    // with a digit reads as 0. Large values wrap: 300 is stored as 300 − 256 = 44, 65537 as 65537
    // − 65536 = 1, and -1 as 65535. In the last case the first CC_XLAT is empty, so CCXOper
    // belongs to the second entry.
    const Case cases[] = {
        {"<ZerbMode>\t7</ZerbMode>", [](EEBASE& e) { return e.GetZerbMode(); }, 7},
        {"<ZerbMode>7a</ZerbMode>", [](EEBASE& e) { return e.GetZerbMode(); }, 7},
        {"<ZerbMode>a7</ZerbMode>", [](EEBASE& e) { return e.GetZerbMode(); }, 0},
        {"<ZerbMode>300</ZerbMode>", [](EEBASE& e) { return e.GetZerbMode(); }, 44},
        {"<ZerbMode>\r\n  12  \r\n</ZerbMode>", [](EEBASE& e) { return e.GetZerbMode(); }, 12},
        {"<MIDISendDelay>33</MIDISendDelay>", [](EEBASE& e) { return e.GetMIDISendDelay(); }, 1},
        {"<CH_XLATS><CH_XLAT><Filter_PB>-1</Filter_PB></CH_XLAT></CH_XLATS>",
         [](EEBASE& e) { return e.GetFilters(0)->Filter_PB; }, 65535},
        {"<CH_XLATS><CH_XLAT><Filter_CC>65537</Filter_CC></CH_XLAT></CH_XLATS>",
         [](EEBASE& e) { return e.GetFilters(0)->Filter_CC; }, 1},
        {"<CH_XLATS><CH_XLAT><ChXToCH>18</ChXToCH></CH_XLAT></CH_XLATS>",
         [](EEBASE& e) {
             // GetChXlat fills four values, and the fourth is compared with 2, which is 18 with
             // only its low four bits kept.
             int a, k, f, t;
             e.GetChXlat(0, a, k, f, t);
             return t;
         },
         2},
        {"<CC_XLATS><CC_XLAT></CC_XLAT><CC_XLAT><CCXOper>7</CCXOper></CC_XLAT></CC_XLATS>",
         [](EEBASE& e) { return e.GetImage()[232] >> 3; }, 9},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.body);
        EEPROM_DATA_V2 settings;
        ASSERT_TRUE(settings.FromXml(Wrap(t.body)));
        EXPECT_EQ(t.get(settings), t.expected);
    }
}

TEST(SettingsXmlReader, ListCountComesFromTheItemTagsAndValuesFromTheDataElementsInOrder) {
    struct Case {
        std::string list;
        int count;
        std::vector<int> bytes;
    };
    // The count is the number of item tags, and the bytes are the data values in text order,
    // whichever item holds them. In the first case three values meet two items, giving 1 and 2. In
    // the second, 5 goes to the first byte and the second stays 0. In the third, a value before
    // any item still counts.
    const Case cases[] = {
        {"<ONBYTE><data>1</data></ONBYTE><ONBYTE><data>2</data><data>3</data></ONBYTE>", 2, {1, 2}},
        {"<ONBYTE></ONBYTE><ONBYTE><data>5</data></ONBYTE>", 2, {5, 0}},
        {"<data>9</data><ONBYTE></ONBYTE>", 1, {9}},
        {"", 0, {}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.list);
        EEPROM_DATA_V2 settings;
        ASSERT_TRUE(settings.FromXml(Wrap(Controls(Control(Switch("<ONBYTES>" + t.list + "</ONBYTES>"))))));
        EXPECT_EQ(settings.GetOnCount(0, 0), t.count);
        for (size_t k = 0; k < t.bytes.size(); ++k)
            EXPECT_EQ(settings.GetOnBytes(0, 0)[k], t.bytes[k]) << k;
    }
}

TEST(SettingsXmlReader, LineEndsBlankLinesAndIndentationDoNotMatter) {
    EEPROM_DATA_V2 source;
    SetEveryField(source, 21);
    const std::string text = source.ToXml();
    std::string lfOnly, spaced;
    for (char ch : text)
        if (ch != '\r')
            lfOnly += ch;
    // spaced follows each line end with a Windows line end and five spaces, adding a blank line
    // and indentation after every line.
    for (char ch : lfOnly) {
        spaced += ch;
        if (ch == '\n')
            spaced += "\r\n     ";
    }
    for (const std::string& variant : {lfOnly, spaced}) {
        EEPROM_DATA_V2 loaded;
        ASSERT_TRUE(loaded.FromXml(variant));
        EXPECT_EQ(ImageBytes(loaded), ImageBytes(source));
    }
}

TEST(SettingsXmlReader, AControlWithoutClosingTagReachesTheNextOne) {
    EEPROM_DATA_V2 settings;
    ASSERT_TRUE(settings.FromXml(
        Wrap(Controls("<CONTROL><ExprChnl>3</ExprChnl>" + Switch("<FSRangeMax>5</FSRangeMax>") +
                      Control("<ExprChnl>4</ExprChnl><ExprCC>9</ExprCC>")))));
    // The first CONTROL has no closing tag, so its text runs to the next </CONTROL>, which closes
    // the nested control. Control 0 takes the first ExprChnl, 3, and the first ExprCC, 9, while
    // control 1 gets no text of its own.
    EXPECT_EQ(settings.GetExprChnl(0), 3);
    EXPECT_EQ(settings.GetExprCC(0), 9); // the first ExprCC inside the long control text
    EXPECT_EQ(settings.GetFSRangeMax(0, 0), 5);
    EXPECT_EQ(settings.GetExprChnl(1), 0);
}

TEST(SettingsXmlReader, AControlThatNeverClosesIsEmpty) {
    EEPROM_DATA_V2 settings;
    ASSERT_TRUE(settings.FromXml(Wrap("<CONTROLS><CONTROL><ExprChnl>3</ExprChnl>" +
                                      Switch("<FSRangeMax>5</FSRangeMax>") + "</CONTROLS>")));
    // With no </CONTROL> anywhere, the control reads as empty, so ExprChnl is 0 and FSRangeMax
    // keeps its default 98 instead of 5.
    EXPECT_EQ(settings.GetExprChnl(0), 0);
    EXPECT_EQ(settings.GetFSRangeMax(0, 0), 98);
}

// Surplus elements leave the result exactly as the text without them would.
TEST(SettingsXmlReader, SurplusElementsAreIgnored) {
    EEPROM_DATA_V2 source;
    SetEveryField(source, 9);
    const std::string text = source.ToXml();
    struct Case {
        std::string name;
        std::string anchor;
        std::string extra;
    };
    // Each extra goes just before a closing tag of the saved text, beyond the two controls, two
    // switches or six translation entries the reader fills; the CONTROLS anchor includes the
    // indentation in front of that tag.
    const Case cases[] = {
        {"third CONTROL", "   </CONTROLS>",
         Control("<ExprChnl>1</ExprChnl>" + Switch("<FSOpMode>1</FSOpMode>"))},
        {"third SWITCH", "</SWITCHES>",
         Switch("<FSOpMode>1</FSOpMode><ONBYTES><ONBYTE><data>1</data></ONBYTE></ONBYTES>")},
        {"seventh CH_XLAT", "</CH_XLATS>",
         "<CH_XLAT><ChXActive>1</ChXActive><Filter_PB>1</Filter_PB></CH_XLAT>"},
        {"seventh CC_XLAT", "</CC_XLATS>", "<CC_XLAT><CCXToCC>1</CCXToCC></CC_XLAT>"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        std::string damaged = text;
        const size_t at = damaged.find(t.anchor);
        ASSERT_NE(at, std::string::npos);
        damaged.insert(at, t.extra);
        EEPROM_DATA_V2 loaded;
        ASSERT_TRUE(loaded.FromXml(damaged));
        // The loaded image must equal the source, so nothing in the extra element reached any
        // field.
        EXPECT_EQ(ImageBytes(loaded), ImageBytes(source));
    }
}

TEST(SettingsXmlReader, AListLongerThanItsCapacityTakesTheFirstBytes) {
    std::string list;
    for (int k = 0; k < 40; ++k)
        list += "<OFFBYTE><data>" + std::to_string(k + 1) + "</data></OFFBYTE>";
    const std::string text =
        Wrap(Controls(Control("") + Control(Switch("") + Switch("<OFFBYTES>" + list + "</OFFBYTES>"))));
    EEPROM_DATA_V2 v2;
    EEPROM_DATA_V1 v1;
    for (EEBASE* settings : std::initializer_list<EEBASE*>{&v1, &v2}) {
        // Zeroing the image first shows that the values read come from the text.
        FillImage(*settings, 0);
        ASSERT_TRUE(settings->FromXml(text));
        const int capacity = settings->GetMaxOffBytes(1, 1);
        EXPECT_EQ(settings->GetOffCount(1, 1), capacity);
        for (int k = 0; k < capacity; ++k)
            EXPECT_EQ(settings->GetOffBytes(1, 1)[k], k + 1);
        // Only the list and its count differ from a text without the list.
        EEPROM_DATA_V2 plain2;
        EEPROM_DATA_V1 plain1;
        EEBASE& plain = settings->GetLayoutVersion() == 2 ? static_cast<EEBASE&>(plain2) : plain1;
        ASSERT_TRUE(plain.FromXml(Wrap(Controls(Control("") + Control(Switch("") + Switch(""))))));
        // Besides the capacity list bytes, exactly one more byte, the count, may differ from the
        // same text without the list: with a capacity of c the map holds c + 1 entries.
        const std::map<int, uint8_t> changed = ChangedBytes(ImageBytes(plain), *settings);
        EXPECT_EQ(static_cast<int>(changed.size()), capacity + 1);
    }
}

TEST(SettingsXmlReader, VersionOneDropsWhatItDoesNotHold) {
    EEPROM_DATA_V1 settings;
    // Reading the version two reference file into a version one object must give exactly version
    // one's defaults, so fields version one lacks are dropped without disturbing the others.
    ASSERT_TRUE(settings.FromXml(ReadTestData("factory-default-v2.z20")));
    EEPROM_DATA_V1 expected;
    expected.SetDefaults();
    EXPECT_EQ(ImageBytes(settings), ImageBytes(expected));
}

} // namespace
