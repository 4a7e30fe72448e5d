#pragma once

#include "firmware/CONFIG_WORD.h"

#include <cstdint>
#include <string>
#include <vector>

// The microcontroller that runs the box's firmware, as far as the HEX loader needs it.
class CPicDevice {
public:
    void Init24FJ64GB002();
    // 8, 14, 16 or 24 (the program word's width; 8 for serial EEPROMs), -1 for an unknown name.
    int GetFamily() const;

    std::string m_strName;
    int32_t m_nCodeSize = 0;      // file byte address, never doubled
    int32_t m_nConfigAddr = 0;    // device address
    int32_t m_nConfigAddrAlt = 0; // used instead of m_nConfigAddr when nonzero
    int32_t m_nDataSize = 0;      // device units
    int32_t m_nDataAddr = 0;      // device address
    int32_t m_nConfigSize = 0;    // entries of the loader's configuration image
    int32_t m_nDeviceId = 0;
    std::vector<CONFIG_WORD> m_ConfigWords;
};
