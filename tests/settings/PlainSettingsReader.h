/*
 * Read returns false and leaves the settings untouched unless a ZERB20 root is present. Otherwise
 * it resets to defaults, then copies the six global values, the CONTROL and nested SWITCH
 * elements, the CH_XLAT records with their filters, and the CC_XLAT records. Block cuts an
 * element's text out with FindTag, and each lookup runs on that copy, so a tag is found only
 * inside the element being read. Most integers pass through Int and Low8 before the setters cut
 * them further to their fields.
 */
#pragma once

#include <algorithm>
#include <string>

#include "settings/EEBASE.h"
#include "settings/TagFinder.h"

// The settings reader written plainly over FindTag, GetIntTag and CountTags, copying the text of
// every element it walks into: what EEBASE::FromXml must answer, byte for byte, however it finds
// its tags. Surplus controls, switches, records and list bytes are skipped as in the program.
class PlainSettingsReader {
public:
    static bool Read(EEBASE& settings, const std::string& text) {
        if (text.find("<ZERB20>") == std::string::npos)
            return false;
        // Defaults come first, so optional tags that are absent keep their factory values and no
        // byte of an earlier image survives.
        settings.SetDefaults();
        settings.SetMergeFlag(Low8(Int(text, "MergeFlag")));
        settings.SetBridgeDisable(Low8(Int(text, "BridgeDisable")));
        settings.SetMIDISendDelay(Low8(Int(text, "MIDISendDelay")));
        settings.SetZerbMode(Low8(Int(text, "ZerbMode")));
        settings.SetMustangChnlLwr(Low8(Int(text, "MustangChnlLwr")));
        settings.SetMustangChnlUpr(Low8(Int(text, "MustangChnlUpr")));
        // c is the element's position among the CONTROL tags; ExprChnl and ExprCC are always
        // written with Int's result.
        ForRecords(Block(text, "CONTROLS"), "CONTROL", 2, [&](uint8_t c, const std::string& control) {
            settings.SetExprChnl(c, Low8(Int(control, "ExprChnl")));
            settings.SetExprCC(c, Low8(Int(control, "ExprCC")));
            // ExprCurve, ExprHeelCalib and FSMirrored are written only when their tags are
            // present.
            Optional(control, "ExprCurve", [&](uint8_t v) { settings.SetExprCurve(c, v); });
            Optional(control, "ExprHeelCalib", [&](uint8_t v) { settings.SetExprHeelCalib(c, v); });
            Optional(control, "FSMirrored", [&](uint8_t v) { settings.SetFSMirrored(c, v); });
            ForRecords(control, "SWITCH", 2,
                       [&](uint8_t s, const std::string& sw) { ReadSwitch(settings, c, s, sw); });
        });
        ForRecords(Block(text, "CH_XLATS"), "CH_XLAT", 6, [&](uint8_t k, const std::string& record) {
            // Starts zeroed, so filter fields are zero before any tags are read.
            FILTER_REC filters{};
            const int active = Int(record, "ChXActive"), keep = Int(record, "ChXKeep");
            const int from = Int(record, "ChXFromCH"), to = Int(record, "ChXToCH");
            // The 16-bit filter words keep the low 16 bits of the tag's integer; Filter2 keeps 8.
            filters.Filter_PB = static_cast<uint16_t>(Int(record, "Filter_PB"));
            filters.Filter_CP = static_cast<uint16_t>(Int(record, "Filter_CP"));
            filters.Filter_PC = static_cast<uint16_t>(Int(record, "Filter_PC"));
            filters.Filter_CC = static_cast<uint16_t>(Int(record, "Filter_CC"));
            filters.Filter_PK = static_cast<uint16_t>(Int(record, "Filter_PK"));
            filters.Filter_NO = static_cast<uint16_t>(Int(record, "Filter_NO"));
            filters.Filter2 = Low8(Int(record, "Filter2"));
            settings.SetFilters(k, &filters);
            settings.SetChXlat(k, Low8(active), Low8(keep), Low8(from), Low8(to));
        });
        ForRecords(Block(text, "CC_XLATS"), "CC_XLAT", 6, [&](uint8_t k, const std::string& r) {
            settings.SetCcXlat(k, Low8(Int(r, "CCXLocat")), Low8(Int(r, "CCXOper")), Low8(Int(r, "CCXKeep")),
                               Low8(Int(r, "CCXFromCH")), Low8(Int(r, "CCXToCH")), Low8(Int(r, "CCXFromCC")),
                               Low8(Int(r, "CCXToCC")));
        });
        return true;
    }

private:
    // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255.
    static uint8_t Low8(int v) { return static_cast<uint8_t>(v); }

    // Starts from 0 and ignores GetIntTag's result, so the value is 0 unless GetIntTag stores one.
    static int Int(const std::string& text, const std::string& name) {
        int value = 0;
        GetIntTag(text, 0, name, value);
        return value;
    }

    // Takes the first element of that name, searched from position 0; the result is empty unless
    // FindTag fills it.
    static std::string Block(const std::string& text, const std::string& name) {
        std::string value;
        FindTag(name, 0, text, value);
        return value;
    }

    // Calls set only when GetIntTag returns 0 or more, which is taken to mean the tag was found.
    template <typename Set> static void Optional(const std::string& text, const std::string& name, Set set) {
        int value = 0;
        if (GetIntTag(text, 0, name, value) >= 0)
            set(Low8(value));
    }

    template <typename Read>
    static void ForRecords(const std::string& block, const std::string& name, int limit, Read read) {
        // Each FindTag resumes at the position the previous one returned, so the k-th call yields
        // the k-th record. With three CONTROL tags and a limit of 2, only the first two are read.
        const int count = std::min(CountTags(block, name), limit);
        int pos = 0;
        std::string record;
        for (int k = 0; k < count; ++k) {
            pos = FindTag(name, pos, block, record);
            read(Low8(k), record);
        }
    }

    static void ReadSwitch(EEBASE& settings, uint8_t c, uint8_t s, const std::string& sw) {
        settings.SetFSLatched(c, s, Low8(Int(sw, "FSLatched")));
        settings.SetFSInvert(c, s, Low8(Int(sw, "FSInvert")));
        settings.SetFSRepeat(c, s, Low8(Int(sw, "FSRepeat")));
        settings.SetFSOpMode(c, s, Low8(Int(sw, "FSOpMode")));
        settings.SetFSValue(c, s, Low8(Int(sw, "FSValue")));
        Optional(sw, "FSWrap", [&](uint8_t v) { settings.SetFSWrap(c, s, v); });
        Optional(sw, "FSRangeMin", [&](uint8_t v) { settings.SetFSRangeMin(c, s, v); });
        Optional(sw, "FSRangeMax", [&](uint8_t v) { settings.SetFSRangeMax(c, s, v); });
        // Handles the on list, then the off list. Each count is capped by the switch's capacity
        // (11 in layout 2) and written before its bytes. The data tags are read in order by
        // resuming GetIntTag at the position it returned.
        for (bool on : {true, false}) {
            const std::string list = Block(sw, on ? "ONBYTES" : "OFFBYTES");
            const int capacity = on ? settings.GetMaxOnBytes(c, s) : settings.GetMaxOffBytes(c, s);
            const int count = std::min(CountTags(list, on ? "ONBYTE" : "OFFBYTE"), capacity);
            on ? settings.SetOnCount(c, s, Low8(count)) : settings.SetOffCount(c, s, Low8(count));
            int pos = 0;
            for (int k = 0; k < count; ++k) {
                int value = 0;
                pos = GetIntTag(list, pos, "data", value);
                on ? settings.SetOnByte(c, s, Low8(k), Low8(value))
                   : settings.SetOffByte(c, s, Low8(k), Low8(value));
            }
        }
    }
};
