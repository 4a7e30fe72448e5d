#pragma once

#include <cstdint>
#include <string>

// One choice of a configuration field: what it means and its bits, already shifted into the word.
struct CONFIG_SETTING {
    std::string m_strText;
    int32_t m_nValue = 0;
};
