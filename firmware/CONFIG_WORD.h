#pragma once

#include "firmware/CONFIG_FIELD.h"

#include <cstdint>
#include <string>
#include <vector>

// A configuration word of the target chip: its fields tell which bits the chip implements.
struct CONFIG_WORD {
    int32_t m_nOffset = 0;
    std::string m_strName;
    std::vector<CONFIG_FIELD> m_Fields;

    uint32_t GetMask() const;
};
