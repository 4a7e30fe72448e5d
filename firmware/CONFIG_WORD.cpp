/*
 * Collects, as one mask, every bit that any setting of any field in the word uses.
 */
#include "firmware/CONFIG_WORD.h"

uint32_t CONFIG_WORD::GetMask() const {
    uint32_t mask = 0;
    for (const CONFIG_FIELD& field : m_Fields)
        for (const CONFIG_SETTING& setting : field.m_Settings)
            mask |= static_cast<uint32_t>(setting.m_nValue);
    return mask;
}
