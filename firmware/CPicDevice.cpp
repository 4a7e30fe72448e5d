/*
 * Works out a chip's family from its name by prefix and fills in the one chip the updater targets.
 */
#include "firmware/CPicDevice.h"

#include "firmware/ConfigWords24FJ64GB002.h"

#include <array>
#include <string_view>

namespace {
struct FamilyPrefix {
    std::string_view prefix;
    int family;
};

// "24XX" (serial EEPROMs) must be tested before "24".
constexpr std::array<FamilyPrefix, 11> kFamilyPrefixes{{
    {"10F", 14},
    {"12F", 14},
    {"16F", 14},
    {"12HV", 14},
    {"12LF", 14},
    {"16LF", 14},
    {"18F", 16},
    {"18LF", 16},
    {"24XX", 8},
    {"30F", 24},
    {"24", 24},
}};
} // namespace

// The first matching prefix in table order wins. For example, "24FJ64GB002" passes over "24XX" and
// matches "24", giving family 24.
int CPicDevice::GetFamily() const {
    const std::string_view name(m_strName);
    for (const FamilyPrefix& entry : kFamilyPrefixes)
        if (name.starts_with(entry.prefix))
            return entry.family;
    return -1;
}

void CPicDevice::Init24FJ64GB002() {
    m_nConfigAddrAlt = 0;
    m_strName = "24FJ64GB002";
    m_nDeviceId = 0x4207;
    const int family = GetFamily();
    // The family comes from the name set just above, so this chip gets a code size of 153F0 and a
    // configuration size of 8.
    m_nCodeSize = (family == 14 || family == 24) ? 0x153F0 : 0xA9F8;
    m_nConfigSize = (family == 14 || family == 16) ? 16 : (family == 24 ? 8 : 0);
    m_nConfigAddr = 0xABF8;
    m_nDataSize = 0;
    m_nDataAddr = 0;
    // The words are appended; m_ConfigWords is not cleared here.
    AppendConfigWords24FJ64GB002(m_ConfigWords);
}
