/*
 * Builds the descriptions of the 24FJ64GB002's four configuration words. Each word holds a number,
 * a name and a list of fields; each field holds a name and the settings a user can pick, as pairs
 * of a label and the value its bits take in the word. Small helpers build two-choice fields, and
 * two loops generate the long regular ones. AppendConfigWords24FJ64GB002 pushes CW4, CW3, CW2 and
 * CW1 in that order, with the leading numbers stepping 0, 2, 4, 6. Most setting values are masks
 * already shifted into their bit positions.
 */
#include "firmware/ConfigWords24FJ64GB002.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {
// The settings are copied from the initializer list in the order given, and that order is the
// order the field keeps.
CONFIG_FIELD Field(const char* name, std::initializer_list<CONFIG_SETTING> settings) {
    return CONFIG_FIELD{name, settings};
}

// Enabled sets the given bit and Disabled leaves all bits clear: DSWDTEN with 0x0080 yields
// Enabled = 0x0080 and Disabled = 0x0000.
CONFIG_FIELD EnabledDisabled(const char* name, int32_t bit) {
    return Field(name, {{"Enabled", bit}, {"Disabled", 0x0000}});
}

// WPFP: one setting per 512-word page that may bound the protected segment.
CONFIG_FIELD ProtectedPageField() {
    CONFIG_FIELD field{"WPFP", {}};
    for (int32_t v = 0; v < 32; ++v) {
        char text[40];
        // v * 0x200 is the page's first address: v = 3 gives 0x600, printed as 0x000600 by %06X.
        // The longest text has 31 characters, well within the 40-byte buffer.
        std::snprintf(text, sizeof text, "Protected page address 0x%06X", static_cast<unsigned>(v * 0x200));
        // The stored value is the page number v itself, not its address, so it occupies the low
        // bits of CW3.
        field.m_Settings.push_back({text, v});
    }
    return field;
}

// WDTPOST: watchdog postscaler 1:1 to 1:32768.
CONFIG_FIELD WatchdogPostscalerField() {
    CONFIG_FIELD field{"WDTPOST", {}};
    // 1u << v gives the ratio's right side: v = 0 yields "1:1" and v = 15 yields "1:32768". The
    // stored value is the exponent v, in bits 0-3.
    for (int32_t v = 0; v < 16; ++v)
        field.m_Settings.push_back({"1:" + std::to_string(1u << v), v});
    return field;
}

CONFIG_WORD Word4() {
    // The four single-bit fields sit above DSWDTPS in bits 0-3, whose sixteen settings run from
    // 0x000F, the longest period, down to 0x0000.
    return CONFIG_WORD{0,
                       "CW4",
                       {
                           EnabledDisabled("DSWDTEN", 0x0080),
                           EnabledDisabled("DSLPBOREN", 0x0040),
                           Field("RTCOSC", {{"SOSC", 0x0020}, {"LPRC", 0x0000}}),
                           Field("DSWCKSEL", {{"LPRC", 0x0010}, {"SOSC", 0x0000}}),
                           Field("DSWDTPS", {{"25.7 days", 0x000F},
                                             {"6.4 days", 0x000E},
                                             {"38.5 hours", 0x000D},
                                             {"9.6 hours", 0x000C},
                                             {"2.4 hours", 0x000B},
                                             {"36 minutes", 0x000A},
                                             {"9 minutes", 0x0009},
                                             {"135 sec", 0x0008},
                                             {"34 sec", 0x0007},
                                             {"8.5 sec", 0x0006},
                                             {"2.1 sec", 0x0005},
                                             {"528 ms", 0x0004},
                                             {"132 ms", 0x0003},
                                             {"33 ms", 0x0002},
                                             {"8.3 ms", 0x0001},
                                             {"2.1 ms", 0x0000}}),
                       }};
}

CONFIG_WORD Word3() {
    // Only WPFP holds plain numbers, 0 to 31. The other CW3 fields are masks at bit 8 and up, such
    // as SOSCSEL in bits 8-9, WUTSEL in bits 10-11 and WPEND at 0x8000.
    return CONFIG_WORD{
        2,
        "CW3",
        {
            ProtectedPageField(),
            Field("SOSCSEL",
                  {{"SOSC pins are in default (high drive strength) oscillator mode", 0x0300},
                   {"SOSC pins are in Low-Power (low drive strength) Oscillator mode", 0x0100},
                   {"SOSC pins have digital I/O functions (RA4, RB4); SCLKI can be used", 0x0000}}),
            Field("WUTSEL", {{"Default regulator start-up time is used", 0x0C00},
                             {"Fast regulator start-up time is used", 0x0400}}),
            Field("WPDIS", {{"Segmented code protection is disabled", 0x2000},
                            {"Segmented code protection is enabled; protected segment is defined by WPEND, "
                             "WPCFG and WPFPx Configuration bits",
                             0x0000}}),
            Field(
                "WPCFG",
                {{"Last page (at the top of program memory) and Flash Configuration Words are not protected",
                  0x4000},
                 {"Last page and Flash Configuration Words are code-protected", 0x0000}}),
            Field("WPEND", {{"Protected code segment lower boundary is at the bottom of program memory "
                             "(000000h); upper boundary is the code page specified by WPFP",
                             0x8000},
                            {"Protected code segment upper boundary is at the last page of program memory; "
                             "lower boundary is the code page specified by WPFP",
                             0x0000}}),
        }};
}

CONFIG_WORD Word2() {
    // Multi-bit fields list every code of their mask: POSCMD uses bits 0-1, FCKSM bits 6-7, FNOSC
    // bits 8-10 with eight codes, and PLLDIV bits 12-14.
    return CONFIG_WORD{
        4,
        "CW2",
        {
            Field("POSCMD", {{"EC", 0x0000}, {"XT", 0x0001}, {"HS", 0x0002}, {"Off", 0x0003}}),
            Field("I2C1SEL", {{"Alternate", 0x0000}, {"Default", 0x0004}}),
            Field("IOL1WAY", {{"Multiple reconfigurations", 0x0000}, {"One reconfiguration", 0x0010}}),
            Field("OSCIOFNC", {{"IO", 0x0000}, {"Clock", 0x0020}}),
            Field("FCKSM", {{"Switching on, monitor on", 0x0000},
                            {"Switching on, monitor off", 0x0040},
                            {"Switching off, monitor off", 0x0080},
                            {"Switching off, monitor off", 0x00C0}}),
            Field("FNOSC", {{"FRC - Fast RC Oscillator", 0x0000},
                            {"FRCPLL - Fast RC Oscillator with Postscaler and PLL module", 0x0100},
                            {"PRIMARY - Primary Oscillator (XT, HS, EC)", 0x0200},
                            {"PRIMARY PLL - Primary Oscillator with PLL module", 0x0300},
                            {"SOSC - Secondary Oscillator", 0x0400},
                            {"LPRC - Low-Power RC Oscillator", 0x0500},
                            {"invalid", 0x0600},
                            {"FRCDIV - Fast RC Oscillator with Postscaler", 0x0700}}),
            Field("PLL96MHZ",
                  {{"96 MHz PLL is enabled automatically on start-up", 0x0800},
                   {"96 MHz PLL is enabled by user in software (controlled with the PLLEN bit in CLKDIV:5:)",
                    0x0000}}),
            Field("PLLDIV", {{"Oscillator input divided by 12 (48 MHz input)", 0x7000},
                             {"Oscillator input divided by 8 (32 MHz input)", 0x6000},
                             {"Oscillator input divided by 6 (24 MHz input)", 0x5000},
                             {"Oscillator input divided by 5 (20 MHz input)", 0x4000},
                             {"Oscillator input divided by 4 (16 MHz input)", 0x3000},
                             {"Oscillator input divided by 3 (12 MHz input)", 0x2000},
                             {"Oscillator input divided by 2 (8 MHz input)", 0x1000},
                             {"Oscillator input used directly (4 MHz input)", 0x0000}}),
            Field("IESO", {{"Off", 0x0000}, {"On", 0x8000}}),
        }};
}

CONFIG_WORD Word1() {
    // WDTPOST fills bits 0-3 with codes 0 to 15. Every later CW1 field is a single bit, except
    // ICS, which takes bits 8-9.
    return CONFIG_WORD{6,
                       "CW1",
                       {
                           WatchdogPostscalerField(),
                           Field("WDTPRE", {{"1:32", 0x0000}, {"1:128", 0x0010}}),
                           Field("WINDIS", {{"On", 0x0000}, {"Off", 0x0040}}),
                           Field("FWDTEN", {{"Software", 0x0000}, {"On", 0x0080}}),
                           Field("ICS", {{"invalid", 0x0000},
                                         {"EMUC3, EMUD3", 0x0100},
                                         {"EMUC2, EMUD2", 0x0200},
                                         {"EMUC1, EMUD1", 0x0300}}),
                           Field("DEBUG", {{"On", 0x0000}, {"Off", 0x0800}}),
                           Field("GWRP", {{"All", 0x0000}, {"Off", 0x1000}}),
                           Field("GCP", {{"All", 0x0000}, {"Off", 0x2000}}),
                           Field("JTAGEN", {{"Off", 0x0000}, {"On", 0x4000}}),
                       }};
}
} // namespace

// Appends rather than replaces, so whatever the vector already holds stays in front of the four
// new words.
void AppendConfigWords24FJ64GB002(std::vector<CONFIG_WORD>& words) {
    words.push_back(Word4());
    words.push_back(Word3());
    words.push_back(Word2());
    words.push_back(Word1());
}
