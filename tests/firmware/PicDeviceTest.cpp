/*
 * Checks the description that Init24FJ64GB002 fills in: the family taken from the name, the sizes
 * and addresses, and the four configuration words with their fields, masks and setting lists.
 * Device gives each test a freshly initialised object, and FindField searches the fields of every
 * word by name.
 */
#include "firmware/CPicDevice.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {
CPicDevice Device() {
    CPicDevice device;
    device.Init24FJ64GB002();
    return device;
}

// Returns the first field with that name, searching the words in stored order, or nullptr if no
// word has it; the pointer points into device and lives only as long as it does.
const CONFIG_FIELD* FindField(const CPicDevice& device, const std::string& name) {
    for (const CONFIG_WORD& word : device.m_ConfigWords)
        for (const CONFIG_FIELD& field : word.m_Fields)
            if (field.m_strName == name)
                return &field;
    return nullptr;
}
} // namespace

// The expected families show the prefix test is case-sensitive and ordered: "24XX256" gives 8
// while "24xx256" and "24" give 24, so a "24XX" prefix is tried before "24"; a name shorter than a
// prefix, such as "2" or "30", or one led by "PIC" or by lowercase letters, gives -1.
TEST(PicDevice, FamilyFollowsTheFirstMatchingPrefix) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"24FJ64GB002", 24}, {"24XX256", 8},   {"24xx256", 24},  {"24", 24},       {"30F4011", 24},
        {"18LF2550", 16},    {"18F4550", 16},  {"12HV615", 14},  {"10F200", 14},   {"12F675", 14},
        {"16F84A", 14},      {"12LF1822", 14}, {"16LF1827", 14}, {"", -1},         {"PIC24FJ64", -1},
        {"2", -1},           {"30", -1},       {"18f4550", -1},  {"dsPIC30F", -1},
    };
    for (const auto& [name, family] : cases) {
        CPicDevice device;
        device.m_strName = name;
        EXPECT_EQ(device.GetFamily(), family) << name;
    }
}

TEST(PicDevice, InitFillsTheBoxChip) {
    const CPicDevice device = Device();
    EXPECT_EQ(device.m_strName, "24FJ64GB002");
    EXPECT_EQ(device.GetFamily(), 24);
    EXPECT_EQ(device.m_nCodeSize, 0x153F0);
    // Twice 0xABF8 is byte address 0x157F0, where HexText's full image places the configuration
    // words.
    EXPECT_EQ(device.m_nConfigAddr, 0xABF8);
    EXPECT_EQ(device.m_nConfigAddrAlt, 0);
    EXPECT_EQ(device.m_nDataSize, 0);
    EXPECT_EQ(device.m_nDataAddr, 0);
    EXPECT_EQ(device.m_nConfigSize, 8);
    EXPECT_EQ(device.m_nDeviceId, 0x4207);
}

TEST(PicDevice, FourWordsWithTheirFieldCountsOffsetsAndMasks) {
    const CPicDevice device = Device();
    const std::vector<std::tuple<std::string, int, size_t, uint32_t>> words = {
        {"CW4", 0, 5, 0x00FF}, {"CW3", 2, 6, 0xEF1F}, {"CW2", 4, 9, 0xFFF7}, {"CW1", 6, 9, 0x7BDF}};
    ASSERT_EQ(device.m_ConfigWords.size(), words.size());
    for (size_t k = 0; k < words.size(); ++k) {
        const auto& [name, offset, fields, mask] = words[k];
        const CONFIG_WORD& word = device.m_ConfigWords[k];
        EXPECT_EQ(word.m_strName, name);
        EXPECT_EQ(word.m_nOffset, offset) << name;
        EXPECT_EQ(word.m_Fields.size(), fields) << name;
        // Each expected mask is the OR of its fields' bits from the next test, e.g. CW3:
        // 0x001F|0x0300|0x0C00|0x2000|0x4000|0x8000 = 0xEF1F.
        EXPECT_EQ(word.GetMask(), mask) << name;
    }
}

TEST(PicDevice, EveryFieldHasItsBitsAndSettingCount) {
    const CPicDevice device = Device();
    const std::vector<std::tuple<std::string, uint32_t, size_t>> fields = {
        {"DSWDTEN", 0x0080, 2},  {"DSLPBOREN", 0x0040, 2}, {"RTCOSC", 0x0020, 2},   {"DSWCKSEL", 0x0010, 2},
        {"DSWDTPS", 0x000F, 16}, {"WPFP", 0x001F, 32},     {"SOSCSEL", 0x0300, 3},  {"WUTSEL", 0x0C00, 2},
        {"WPDIS", 0x2000, 2},    {"WPCFG", 0x4000, 2},     {"WPEND", 0x8000, 2},    {"POSCMD", 0x0003, 4},
        {"I2C1SEL", 0x0004, 2},  {"IOL1WAY", 0x0010, 2},   {"OSCIOFNC", 0x0020, 2}, {"FCKSM", 0x00C0, 4},
        {"FNOSC", 0x0700, 8},    {"PLL96MHZ", 0x0800, 2},  {"PLLDIV", 0x7000, 8},   {"IESO", 0x8000, 2},
        {"WDTPOST", 0x000F, 16}, {"WDTPRE", 0x0010, 2},    {"WINDIS", 0x0040, 2},   {"FWDTEN", 0x0080, 2},
        {"ICS", 0x0300, 4},      {"DEBUG", 0x0800, 2},     {"GWRP", 0x1000, 2},     {"GCP", 0x2000, 2},
        {"JTAGEN", 0x4000, 2},
    };
    for (const auto& [name, bits, count] : fields) {
        const CONFIG_FIELD* field = FindField(device, name);
        ASSERT_NE(field, nullptr) << name;
        // A word holding only this field lets GetMask report the field's own bits.
        CONFIG_WORD single{0, "", {*field}};
        EXPECT_EQ(single.GetMask(), bits) << name;
        // Counts need not be a power of two: SOSCSEL spans two bits but lists 3 settings.
        EXPECT_EQ(field->m_Settings.size(), count) << name;
    }
}

TEST(PicDevice, GeneratedSettingsFollowTheirRule) {
    const CPicDevice device = Device();
    const CONFIG_FIELD* page = FindField(device, "WPFP");
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->m_Settings.size(), 32u);
    for (int32_t v = 0; v < 32; ++v)
        EXPECT_EQ(page->m_Settings[v].m_nValue, v);
    EXPECT_EQ(page->m_Settings[0].m_strText, "Protected page address 0x000000");
    EXPECT_EQ(page->m_Settings[1].m_strText, "Protected page address 0x000200");
    EXPECT_EQ(page->m_Settings[21].m_strText, "Protected page address 0x002A00");
    EXPECT_EQ(page->m_Settings[31].m_strText, "Protected page address 0x003E00");

    const CONFIG_FIELD* post = FindField(device, "WDTPOST");
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post->m_Settings.size(), 16u);
    for (int32_t v = 0; v < 16; ++v)
        EXPECT_EQ(post->m_Settings[v].m_nValue, v);
    // The ratio is 1:2^v: 10 gives 1024 and 15 gives 32768.
    EXPECT_EQ(post->m_Settings[0].m_strText, "1:1");
    EXPECT_EQ(post->m_Settings[10].m_strText, "1:1024");
    EXPECT_EQ(post->m_Settings[15].m_strText, "1:32768");
}

TEST(PicDevice, SettingsKeepTheirOrderAndTexts) {
    const CPicDevice device = Device();
    const CONFIG_FIELD* rate = FindField(device, "DSWDTPS");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->m_Settings.front().m_strText, "25.7 days");
    // Settings keep the listed order, not value order: DSWDTPS starts with its highest value,
    // 0x000F.
    EXPECT_EQ(rate->m_Settings.front().m_nValue, 0x000F);
    EXPECT_EQ(rate->m_Settings.back().m_strText, "2.1 ms");
    const CONFIG_FIELD* pll = FindField(device, "PLL96MHZ");
    ASSERT_NE(pll, nullptr);
    EXPECT_EQ(pll->m_Settings[1].m_strText,
              "96 MHz PLL is enabled by user in software (controlled with the PLLEN bit in CLKDIV:5:)");
    const CONFIG_FIELD* osc = FindField(device, "SOSCSEL");
    ASSERT_NE(osc, nullptr);
    EXPECT_EQ(osc->m_Settings[2].m_strText,
              "SOSC pins have digital I/O functions (RA4, RB4); SCLKI can be used");
    const CONFIG_FIELD* monitor = FindField(device, "FCKSM");
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->m_Settings[3].m_strText, "Switching off, monitor off");
    // Values sit at the field's position in the word: FCKSM's bits are 0x00C0, and its fourth
    // setting is 0x00C0, not 3.
    EXPECT_EQ(monitor->m_Settings[3].m_nValue, 0x00C0);
}

TEST(PicDevice, WordWithoutFieldsHasNoMask) {
    EXPECT_EQ(CONFIG_WORD{}.GetMask(), 0u);
}
