/*
 * Checks BuildSwitchMessages, which rewrites each footswitch's on and off byte lists from its
 * operation mode, its value and its control's channel. RunCases resets the settings and gives one
 * switch a mode, a value, channel 2 and range minimum 5. It presets that switch's lists with
 * marker bytes and counts, builds, then compares the counts and the first three bytes of each
 * list, so any byte the build leaves alone stays visible. The remaining tests cover factory
 * defaults, layout 1's narrowing of channel and value, and a build that changes nothing outside
 * the lists and markers and repeats to the same image.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ImageTestHelpers.h"
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

// A snapshot of one switch's lists. The defaulted equality compares both counts and both
// three-byte prefixes, and operator<< prints them when a comparison fails.
struct Lists {
    int onCount;
    std::vector<int> on; // first three list bytes
    int offCount;
    std::vector<int> off;
    bool operator==(const Lists&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Lists& l) {
    os << "on " << l.onCount << " {";
    for (int b : l.on)
        os << b << ' ';
    os << "} off " << l.offCount << " {";
    for (int b : l.off)
        os << b << ' ';
    return os << "}";
}

// Reads three bytes from each list whatever its count, so stale bytes past the count are checked
// too.
Lists ListsOf(EEBASE& settings, uint8_t c, uint8_t s) {
    const uint8_t* on = settings.GetOnBytes(c, s);
    const uint8_t* off = settings.GetOffBytes(c, s);
    return {settings.GetOnCount(c, s),
            {on[0], on[1], on[2]},
            settings.GetOffCount(c, s),
            {off[0], off[1], off[2]}};
}

// Lists preset with 0x11..0x13 / 0x21..0x23 and counts 9 and 8, so untouched bytes show.
void PresetLists(EEBASE& settings, uint8_t c, uint8_t s) {
    for (uint8_t k = 0; k < 3; ++k) {
        settings.SetOnByte(c, s, k, static_cast<uint8_t>(0x11 + k));
        settings.SetOffByte(c, s, k, static_cast<uint8_t>(0x21 + k));
    }
    settings.SetOnCount(c, s, 9);
    settings.SetOffCount(c, s, 8);
}

struct Case {
    uint8_t mode;
    uint8_t value;
    Lists expected; // channel 2, range minimum 5 (layout 2)
};

// Runs each case for all four control and switch pairs. SetDefaults runs before each pair, so an
// earlier run leaves nothing behind.
void RunCases(EEBASE& settings, const std::vector<Case>& cases) {
    for (const Case& t : cases) {
        for (uint8_t c = 0; c < 2; ++c) {
            for (uint8_t s = 0; s < 2; ++s) {
                SCOPED_TRACE(testing::Message() << "mode " << int(t.mode) << " value " << int(t.value) << " c"
                                                << int(c) << " s" << int(s));
                settings.SetDefaults();
                settings.SetExprChnl(c, 2);
                settings.SetFSOpMode(c, s, t.mode);
                settings.SetFSValue(c, s, t.value);
                settings.SetFSRangeMin(c, s, 5);
                PresetLists(settings, c, s);
                settings.BuildSwitchMessages();
                EXPECT_EQ(ListsOf(settings, c, s), t.expected);
            }
        }
    }
}

TEST(SwitchMessages, LayoutOneCommands) {
    EEPROM_DATA_V1 settings;
    // Modes 0 and 1 send control change 0xB2 (0xB0 plus channel 2) with the value as the
    // controller number, with 0x7F on and 0x00 off. Mode 1 with value 0 zeroes both counts yet
    // still writes those third bytes. Modes 2 to 4 send program change 0xC2 with the value, and
    // only on the on list. Modes 5 to 7 send the single byte 0xFA, 0xFB or 0xFC. Modes 8, 10 and
    // 255 leave the lists as preset.
    RunCases(settings, {
                           {0, 64, {3, {0xB2, 64, 0x7F}, 3, {0xB2, 64, 0x00}}},
                           {1, 64, {3, {0xB2, 64, 0x7F}, 3, {0xB2, 64, 0x00}}},
                           {1, 0, {0, {0x11, 0x12, 0x7F}, 0, {0x21, 0x22, 0x00}}},
                           {2, 0, {2, {0xC2, 0, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {3, 9, {2, {0xC2, 9, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {4, 255, {2, {0xC2, 255, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {5, 1, {1, {0xFA, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {6, 1, {1, {0xFB, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {7, 1, {1, {0xFC, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {8, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                           {10, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                           {255, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                       });
}

TEST(SwitchMessages, LayoutTwoCommands) {
    EEPROM_DATA_V2 settings;
    // In layout 2, modes 0 and 1 send 0xB2 and the value but leave the third bytes as preset, and
    // value 0 gives empty lists. Modes 10 and 11 send 0xB2, the value and range minimum 5 on the
    // on list only, and mode 11 with value 0 gives empty lists. Modes 8, 9, 12 and 15 leave the
    // lists as preset.
    RunCases(settings, {
                           {0, 7, {3, {0xB2, 7, 0x13}, 3, {0xB2, 7, 0x23}}},
                           {1, 64, {3, {0xB2, 64, 0x13}, 3, {0xB2, 64, 0x23}}},
                           {0, 0, {0, {0x11, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {2, 0, {2, {0xC2, 0, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {4, 200, {2, {0xC2, 200, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {5, 1, {1, {0xFA, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {6, 1, {1, {0xFB, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {7, 1, {1, {0xFC, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {8, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                           {9, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                           {10, 20, {3, {0xB2, 20, 5}, 0, {0x21, 0x22, 0x23}}},
                           {11, 20, {3, {0xB2, 20, 5}, 0, {0x21, 0x22, 0x23}}},
                           {11, 0, {0, {0x11, 0x12, 0x13}, 0, {0x21, 0x22, 0x23}}},
                           {12, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                           {15, 1, {9, {0x11, 0x12, 0x13}, 8, {0x21, 0x22, 0x23}}},
                       });
}

TEST(SwitchMessages, FactoryDefaultValueBytesGoOutWithAControllerNumber) {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetFSValue(1, 0, 80);
    settings.BuildSwitchMessages();
    // After SetDefaults, control 1 yields status 0xB0, with third bytes 127 on and 0 off.
    EXPECT_EQ(ListsOf(settings, 1, 0), (Lists{3, {0xB0, 80, 127}, 3, {0xB0, 80, 0}}));
}

TEST(SwitchMessages, LayoutOneUsesTheLowNibbleOfTheChannelAndTheValueModulo256) {
    EEPROM_DATA_V1 settings;
    settings.SetDefaults();
    // Only the low nibble of 0x12 is used, giving channel 2 and the status bytes 0xC2 and 0xB2.
    settings.SetExprChnl(0, 0x12);
    settings.SetFSOpMode(0, 0, 2);
    uint8_t* digits = settings.GetImage() + 9 + 4;
    digits[0] = 3, digits[1] = 0, digits[2] = 0; // 300 from a box
    settings.SetFSOpMode(0, 1, 0);
    settings.SetFSValue(0, 1, 1);
    settings.BuildSwitchMessages();
    EXPECT_EQ(settings.GetOnBytes(0, 0)[0], 0xC2);
    // 300 modulo 256 is 44.
    EXPECT_EQ(settings.GetOnBytes(0, 0)[1], 44);
    EXPECT_EQ(settings.GetOnBytes(0, 1)[0], 0xB2);
}

TEST(SwitchMessages, SetMarkersAndChangeNothingElseOutsideTheLists) {
    for (bool layoutTwo : {false, true}) {
        EEPROM_DATA_V1 v1;
        EEPROM_DATA_V2 v2;
        EEBASE& settings = layoutTwo ? static_cast<EEBASE&>(v2) : v1;
        // All bytes start at zero, so the only changes are those the build makes. Three switches
        // get mode 5 and one gets custom mode 8.
        FillImage(settings, 0);
        settings.SetFSOpMode(1, 1, 8); // custom: untouched
        settings.SetFSOpMode(0, 0, 5);
        settings.SetFSOpMode(0, 1, 5);
        settings.SetFSOpMode(1, 0, 5);
        const auto before = ImageBytes(settings);
        settings.BuildSwitchMessages();
        const auto changed = ChangedBytes(before, settings);
        const int size = settings.GetImageSize();
        // Expected changes: byte 0 takes the image size and the marker byte takes 0x42. For each
        // mode-5 switch, its on count becomes 1 and its first on byte becomes 0xFA.
        std::map<int, uint8_t> expected = {{0, static_cast<uint8_t>(size)}, {layoutTwo ? 252 : 241, 0x42}};
        const int onCount = layoutTwo ? 4 : 7, onList = layoutTwo ? 5 : 8;
        // The three mode-5 switches start at these offsets. In layout 2 the on count is at +4 and
        // the list at +5; in layout 1 they are at +7 and +8.
        for (int base : layoutTwo ? std::vector<int>{8, 38, 72} : std::vector<int>{9, 66, 127}) {
            expected[base + onCount] = 1;
            expected[base + onList] = 0xFA;
        }
        EXPECT_EQ(changed, expected) << "layout " << (layoutTwo ? 2 : 1);
        const auto once = ImageBytes(settings);
        // A second build must leave the image unchanged.
        settings.BuildSwitchMessages();
        EXPECT_EQ(ImageBytes(settings), once);
    }
}

} // namespace
