// The settings text: written from fixed line templates, read back with the tag finder. Both
// directions go through the object's operations only, so a text moves between layouts.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <vector>

#include "settings/EEBASE.h"
#include "settings/TagIndex.h"

namespace {

// The writer emits exactly this many records of each kind and the reader stops at this many, so
// any further CONTROL, SWITCH, CH_XLAT or CC_XLAT records in a text are ignored.
constexpr int kControls = 2;
constexpr int kSwitches = 2;
constexpr int kTranslations = 6;

// Appends to a string the caller owns, which must outlive the writer; every line is indented three
// spaces per depth level and ended with CR LF, the line end the file reader also produces.
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : m_out(out) {}

    void Line(int depth, const char* text) {
        m_out.append(static_cast<size_t>(depth) * 3, ' ');
        m_out.append(text);
        m_out.append("\r\n");
    }

    // Unsigned values need at most ten digits, so the 16-byte buffer always holds them; depth 3,
    // name "ExprChnl" and value 5 give nine spaces, then <ExprChnl>5</ExprChnl> and CR LF.
    void Leaf(int depth, const char* name, unsigned value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(static_cast<size_t>(depth) * 3, ' ');
        m_out.append("<").append(name).append(">");
        m_out.append(digits, end);
        m_out.append("</").append(name).append(">\r\n");
    }

private:
    std::string& m_out;
};

// Conversion to an unsigned 8-bit type keeps the value modulo 256: 300 becomes 44 and -1 becomes
// 255, so out-of-range numbers from a text wrap instead of failing.
uint8_t Low8(int value) {
    return static_cast<uint8_t>(value);
}
// Keeps the value modulo 65536: 70000 becomes 4464 and -1 becomes 65535.
uint16_t Low16(int value) {
    return static_cast<uint16_t>(value);
}

// Each byte becomes an item element holding one data leaf; a null pointer or a count of zero or
// less still writes the empty list element, so the reader finds the list and counts 0 items.
void WriteByteList(XmlWriter& xml, const char* listTag, const char* itemTag, const uint8_t* bytes,
                   int count) {
    const std::string open = std::string("<") + itemTag + ">";
    const std::string close = std::string("</") + itemTag + ">";
    xml.Line(5, (std::string("<") + listTag + ">").c_str());
    for (int k = 0; bytes && k < count; ++k) {
        xml.Line(6, open.c_str());
        xml.Leaf(7, "data", bytes[k]);
        xml.Line(6, close.c_str());
    }
    xml.Line(5, (std::string("</") + listTag + ">").c_str());
}

// The names the reader looks for; the index finds all of them in one pass over the text.
TagIndex IndexSettingsText(std::string_view text) {
    // Any name the reader asks for must be listed here: an unlisted name is never indexed, so
    // FindTag answers -1 for it and ReadInt yields 0. "<ONBYTES>" is indexed under its own name,
    // so it never counts as an ONBYTE.
    return TagIndex(text, {"MergeFlag",      "BridgeDisable", "MIDISendDelay", "ZerbMode",  "MustangChnlLwr",
                           "MustangChnlUpr", "CONTROLS",      "CONTROL",       "ExprChnl",  "ExprCC",
                           "ExprCurve",      "ExprHeelCalib", "FSMirrored",    "SWITCH",    "FSLatched",
                           "FSInvert",       "FSRepeat",      "FSOpMode",      "FSValue",   "FSWrap",
                           "FSRangeMin",     "FSRangeMax",    "ONBYTES",       "ONBYTE",    "OFFBYTES",
                           "OFFBYTE",        "data",          "CH_XLATS",      "CH_XLAT",   "ChXActive",
                           "ChXKeep",        "ChXFromCH",     "ChXToCH",       "Filter_PB", "Filter_CP",
                           "Filter_PC",      "Filter_CC",     "Filter_PK",     "Filter_NO", "Filter2",
                           "CC_XLATS",       "CC_XLAT",       "CCXLocat",      "CCXOper",   "CCXKeep",
                           "CCXFromCH",      "CCXToCH",       "CCXFromCC",     "CCXToCC"});
}

using Range = TagIndex::Range;

// The reader takes at most as many list bytes as the list holds, and only the first two
// controls and switches: a damaged or hostile file cannot reach outside the image.
void ReadByteList(EEBASE& settings, uint8_t c, uint8_t s, const TagIndex& tags, Range switchText, bool on) {
    // When the list element is missing, FindTag leaves listText as an empty range at the switch's
    // start, so the count below is 0 and no bytes are read.
    Range listText;
    tags.FindTag(on ? "ONBYTES" : "OFFBYTES", 0, switchText, listText);
    // The capacity comes from the object, so the same text can yield a different number of bytes
    // in each layout.
    const int capacity = on ? settings.GetMaxOnBytes(c, s) : settings.GetMaxOffBytes(c, s);
    const int count = tags.CountTags(listText, on ? "ONBYTE" : "OFFBYTE", capacity);
    if (on)
        settings.SetOnCount(c, s, Low8(count));
    else
        settings.SetOffCount(c, s, Low8(count));
    // Each search starts at the previous data element's closing tag, so the data values are taken
    // in order; once one is missing, pos becomes -1, every later search fails, and the remaining
    // bytes read as 0.
    int pos = 0;
    for (int k = 0; k < count; ++k) {
        int value = 0;
        pos = tags.GetIntTag(listText, pos, "data", value);
        if (on)
            settings.SetOnByte(c, s, Low8(k), Low8(value));
        else
            settings.SetOffByte(c, s, Low8(k), Low8(value));
    }
}

// Sets an optional field only when its element is present (an empty element sets 0).
template <typename Setter> void ReadOptional(const TagIndex& tags, Range text, const char* name, Setter set) {
    // GetIntTag answers -1 only when the element is absent, so a field left out of the text keeps
    // the value SetDefaults gave it.
    int value = 0;
    if (tags.GetIntTag(text, 0, name, value) >= 0)
        set(Low8(value));
}

// An absent element leaves an empty range, which ParseIntValue turns into 0, so required fields
// missing from the text are set to 0, not left at their defaults.
int ReadInt(const TagIndex& tags, Range text, const char* name) {
    int value = 0;
    tags.GetIntTag(text, 0, name, value);
    return value;
}

// The first five fields are always written (0 when absent); the three optional ones keep their
// defaults when absent.
void ReadSwitch(EEBASE& settings, uint8_t c, uint8_t s, const TagIndex& tags, Range text) {
    settings.SetFSLatched(c, s, Low8(ReadInt(tags, text, "FSLatched")));
    settings.SetFSInvert(c, s, Low8(ReadInt(tags, text, "FSInvert")));
    settings.SetFSRepeat(c, s, Low8(ReadInt(tags, text, "FSRepeat")));
    settings.SetFSOpMode(c, s, Low8(ReadInt(tags, text, "FSOpMode")));
    settings.SetFSValue(c, s, Low8(ReadInt(tags, text, "FSValue")));
    ReadOptional(tags, text, "FSWrap", [&](uint8_t v) { settings.SetFSWrap(c, s, v); });
    ReadOptional(tags, text, "FSRangeMin", [&](uint8_t v) { settings.SetFSRangeMin(c, s, v); });
    ReadOptional(tags, text, "FSRangeMax", [&](uint8_t v) { settings.SetFSRangeMax(c, s, v); });
    ReadByteList(settings, c, s, tags, text, true);
    ReadByteList(settings, c, s, tags, text, false);
}

// Calls read(k, recordText) for the first records of a block, at most `limit` of them.
template <typename Reader>
void ReadRecords(const TagIndex& tags, Range text, const char* blockTag, const char* recordTag, int limit,
                 Reader read) {
    // When blockTag is missing from the text, block becomes an empty range, so the count is 0 and
    // read is never called; a null blockTag searches the whole given range.
    Range block;
    if (blockTag)
        tags.FindTag(blockTag, 0, text, block);
    else
        block = text;
    // Three CONTROL elements with limit 2 give count 2; only opening tags are counted, so a record
    // without a closing tag still counts, but FindTag then fails and read receives an empty range.
    const int count = tags.CountTags(block, recordTag, limit);
    int pos = 0;
    Range record;
    for (int k = 0; k < count; ++k) {
        // The result is the closing tag's position relative to block, which is also what start
        // expects, so the next search begins after the current record's opening tag.
        pos = tags.FindTag(recordTag, pos, block, record);
        read(Low8(k), record);
    }
}

// ExprChnl and ExprCC are required and become 0 when absent; the three optional control fields
// keep their defaults.
void ReadControl(EEBASE& settings, uint8_t c, const TagIndex& tags, Range text) {
    settings.SetExprChnl(c, Low8(ReadInt(tags, text, "ExprChnl")));
    settings.SetExprCC(c, Low8(ReadInt(tags, text, "ExprCC")));
    ReadOptional(tags, text, "ExprCurve", [&](uint8_t v) { settings.SetExprCurve(c, v); });
    ReadOptional(tags, text, "ExprHeelCalib", [&](uint8_t v) { settings.SetExprHeelCalib(c, v); });
    ReadOptional(tags, text, "FSMirrored", [&](uint8_t v) { settings.SetFSMirrored(c, v); });
    // SWITCH elements count wherever they stand in the control, not only inside SWITCHES.
    ReadRecords(tags, text, nullptr, "SWITCH", kSwitches,
                [&](uint8_t s, Range switchText) { ReadSwitch(settings, c, s, tags, switchText); });
}

// Every field missing from the record reads as 0, and each filter keeps only its low 16 bits
// (Filter2 its low 8).
void ReadChXlat(EEBASE& settings, uint8_t k, const TagIndex& tags, Range text) {
    const int active = ReadInt(tags, text, "ChXActive");
    const int keep = ReadInt(tags, text, "ChXKeep");
    const int from = ReadInt(tags, text, "ChXFromCH");
    const int to = ReadInt(tags, text, "ChXToCH");
    // Value-initialised, so any FILTER_REC member not read below stays 0.
    FILTER_REC filters{};
    filters.Filter_PB = Low16(ReadInt(tags, text, "Filter_PB"));
    filters.Filter_CP = Low16(ReadInt(tags, text, "Filter_CP"));
    filters.Filter_PC = Low16(ReadInt(tags, text, "Filter_PC"));
    filters.Filter_CC = Low16(ReadInt(tags, text, "Filter_CC"));
    filters.Filter_PK = Low16(ReadInt(tags, text, "Filter_PK"));
    filters.Filter_NO = Low16(ReadInt(tags, text, "Filter_NO"));
    filters.Filter2 = Low8(ReadInt(tags, text, "Filter2"));
    settings.SetFilters(k, &filters);
    settings.SetChXlat(k, Low8(active), Low8(keep), Low8(from), Low8(to));
}

// All seven values are required; a missing one becomes 0 and each keeps only its low 8 bits.
void ReadCcXlat(EEBASE& settings, uint8_t k, const TagIndex& tags, Range text) {
    const int locat = ReadInt(tags, text, "CCXLocat");
    const int oper = ReadInt(tags, text, "CCXOper");
    const int keep = ReadInt(tags, text, "CCXKeep");
    const int fromCh = ReadInt(tags, text, "CCXFromCH");
    const int toCh = ReadInt(tags, text, "CCXToCH");
    const int fromCC = ReadInt(tags, text, "CCXFromCC");
    const int toCC = ReadInt(tags, text, "CCXToCC");
    settings.SetCcXlat(k, Low8(locat), Low8(oper), Low8(keep), Low8(fromCh), Low8(toCh), Low8(fromCC),
                       Low8(toCC));
}

} // namespace

// The output nests scalars at depth 1, then the CONTROLS, CH_XLATS and CC_XLATS blocks in the
// order FromXml reads them; its element names must match those listed in IndexSettingsText for a
// round trip.
std::string EEBASE::ToXml() {
    std::string text;
    // Only a size hint: a longer text still grows the string.
    text.reserve(8192);
    XmlWriter xml(text);
    xml.Line(0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    xml.Line(0, "<ZERB20>");
    xml.Leaf(1, "MergeFlag", GetMergeFlag());
    xml.Leaf(1, "BridgeDisable", GetBridgeDisable());
    xml.Leaf(1, "MIDISendDelay", GetMIDISendDelay());
    xml.Leaf(1, "ZerbMode", GetZerbMode());
    xml.Leaf(1, "MustangChnlLwr", GetMustangChnlLwr());
    xml.Leaf(1, "MustangChnlUpr", GetMustangChnlUpr());
    xml.Line(1, "<CONTROLS>");
    for (uint8_t c = 0; c < kControls; ++c) {
        xml.Line(2, "<CONTROL>");
        xml.Leaf(3, "ExprChnl", GetExprChnl(c));
        // Low8 keeps only the low byte, matching what FromXml stores back through Low8, so a round
        // trip gives the same value.
        xml.Leaf(3, "ExprCC", Low8(GetExprCC(c)));
        xml.Leaf(3, "ExprCurve", GetExprCurve(c));
        xml.Leaf(3, "ExprHeelCalib", GetExprHeelCalib(c));
        xml.Leaf(3, "FSMirrored", GetFSMirrored(c));
        xml.Line(3, "<SWITCHES>");
        for (uint8_t s = 0; s < kSwitches; ++s) {
            xml.Line(4, "<SWITCH>");
            xml.Leaf(5, "FSLatched", GetFSLatched(c, s));
            xml.Leaf(5, "FSInvert", GetFSInvert(c, s));
            xml.Leaf(5, "FSRepeat", GetFSRepeat(c, s));
            xml.Leaf(5, "FSOpMode", GetFSOpMode(c, s));
            xml.Leaf(5, "FSValue", Low8(GetFSValue(c, s)));
            xml.Leaf(5, "FSWrap", GetFSWrap(c, s));
            xml.Leaf(5, "FSRangeMin", GetFSRangeMin(c, s));
            xml.Leaf(5, "FSRangeMax", GetFSRangeMax(c, s));
            // A count above the capacity can only come from a damaged image; the list ends there.
            WriteByteList(xml, "ONBYTES", "ONBYTE", GetOnBytes(c, s),
                          std::min<int>(GetOnCount(c, s), GetMaxOnBytes(c, s)));
            WriteByteList(xml, "OFFBYTES", "OFFBYTE", GetOffBytes(c, s),
                          std::min<int>(GetOffCount(c, s), GetMaxOffBytes(c, s)));
            xml.Line(4, "</SWITCH>");
        }
        xml.Line(3, "</SWITCHES>");
        xml.Line(2, "</CONTROL>");
    }
    xml.Line(1, "</CONTROLS>");
    xml.Line(1, "<CH_XLATS>");
    for (uint8_t k = 0; k < kTranslations; ++k) {
        int active = 0, keep = 0, from = 0, to = 0;
        GetChXlat(k, active, keep, from, to);
        // A null filter record leaves all seven filter values at 0 in the output.
        FILTER_REC filters{};
        if (const FILTER_REC* record = GetFilters(k))
            std::memcpy(&filters, record, sizeof filters);
        xml.Line(2, "<CH_XLAT>");
        // A negative int becomes a large unsigned number: -1 is written as 4294967295, which
        // ParseIntValue saturates to 2147483647 on reading and Low8 then turns into 255.
        xml.Leaf(3, "ChXActive", static_cast<unsigned>(active));
        xml.Leaf(3, "ChXKeep", static_cast<unsigned>(keep));
        xml.Leaf(3, "ChXFromCH", static_cast<unsigned>(from));
        xml.Leaf(3, "ChXToCH", static_cast<unsigned>(to));
        xml.Leaf(3, "Filter_PB", filters.Filter_PB);
        xml.Leaf(3, "Filter_CP", filters.Filter_CP);
        xml.Leaf(3, "Filter_PC", filters.Filter_PC);
        xml.Leaf(3, "Filter_CC", filters.Filter_CC);
        xml.Leaf(3, "Filter_PK", filters.Filter_PK);
        xml.Leaf(3, "Filter_NO", filters.Filter_NO);
        xml.Leaf(3, "Filter2", filters.Filter2);
        xml.Line(2, "</CH_XLAT>");
    }
    xml.Line(1, "</CH_XLATS>");
    xml.Line(1, "<CC_XLATS>");
    for (uint8_t k = 0; k < kTranslations; ++k) {
        int locat = 0, oper = 0, keep = 0, fromCh = 0, toCh = 0, fromCC = 0, toCC = 0;
        GetCcXlat(k, locat, oper, keep, fromCh, toCh, fromCC, toCC);
        xml.Line(2, "<CC_XLAT>");
        xml.Leaf(3, "CCXLocat", static_cast<unsigned>(locat));
        xml.Leaf(3, "CCXOper", static_cast<unsigned>(oper));
        xml.Leaf(3, "CCXKeep", static_cast<unsigned>(keep));
        xml.Leaf(3, "CCXFromCH", static_cast<unsigned>(fromCh));
        xml.Leaf(3, "CCXToCH", static_cast<unsigned>(toCh));
        xml.Leaf(3, "CCXFromCC", static_cast<unsigned>(fromCC));
        xml.Leaf(3, "CCXToCC", static_cast<unsigned>(toCC));
        xml.Line(2, "</CC_XLAT>");
    }
    xml.Line(1, "</CC_XLATS>");
    xml.Line(0, "</ZERB20>");
    return text;
}

bool EEBASE::FromXml(const std::string& text) {
    // Positions in the text are ints, as in the tag finder.
    if (text.size() > INT_MAX || text.find("<ZERB20>") == std::string::npos)
        return false;
    // Everything below only fails by running out of memory; the object is then put back as it was.
    const std::vector<uint8_t> before(GetImage(), GetImage() + GetImageSize());
    try {
        // The index holds a view of text, which stays alive for the whole call because it is the
        // caller's string.
        const TagIndex tags = IndexSettingsText(text);
        const Range whole = tags.Whole();
        // Defaults go in first, so optional fields absent from the text get default values rather
        // than whatever the object held before.
        SetDefaults();
        SetMergeFlag(Low8(ReadInt(tags, whole, "MergeFlag")));
        SetBridgeDisable(Low8(ReadInt(tags, whole, "BridgeDisable")));
        SetMIDISendDelay(Low8(ReadInt(tags, whole, "MIDISendDelay")));
        SetZerbMode(Low8(ReadInt(tags, whole, "ZerbMode")));
        SetMustangChnlLwr(Low8(ReadInt(tags, whole, "MustangChnlLwr")));
        SetMustangChnlUpr(Low8(ReadInt(tags, whole, "MustangChnlUpr")));
        // Blocks are read in a fixed order; each is looked up in the whole text, so their order in
        // the file does not matter.
        ReadRecords(tags, whole, "CONTROLS", "CONTROL", kControls,
                    [&](uint8_t c, Range record) { ReadControl(*this, c, tags, record); });
        ReadRecords(tags, whole, "CH_XLATS", "CH_XLAT", kTranslations,
                    [&](uint8_t k, Range record) { ReadChXlat(*this, k, tags, record); });
        ReadRecords(tags, whole, "CC_XLATS", "CC_XLAT", kTranslations,
                    [&](uint8_t k, Range record) { ReadCcXlat(*this, k, tags, record); });
    } catch (...) {
        // Restores the image byte for byte and rethrows, so the caller sees the failure and the
        // object stays as it was.
        std::copy(before.begin(), before.end(), GetImage());
        throw;
    }
    // Also true for a text holding only "<ZERB20>": the image is then at defaults, except that the
    // six top-level fields are set to 0.
    return true;
}
