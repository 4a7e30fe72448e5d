#pragma once

#include "firmware/CONFIG_SETTING.h"

#include <string>
#include <vector>

// A bit field of a configuration word with its possible settings.
struct CONFIG_FIELD {
    std::string m_strName;
    std::vector<CONFIG_SETTING> m_Settings;
};
