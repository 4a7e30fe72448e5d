/*
 * Builds a new box's settings memory with the program's own settings classes. The layout chosen by
 * firmware major fills in its defaults and switch messages, and its image bytes are then copied
 * out.
 */
#include "tests/sim/FactorySettings.h"

#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace sim {

namespace {

std::vector<std::uint8_t> DefaultImage(EEBASE& settings) {
    settings.SetDefaults();
    settings.BuildSwitchMessages();
    return {settings.GetImage(), settings.GetImage() + settings.GetImageSize()};
}

} // namespace

std::vector<std::uint8_t> FactorySettingsImage(std::uint8_t fwMajor) {
    if (fwMajor >= 2) {
        EEPROM_DATA_V2 settings;
        return DefaultImage(settings);
    }
    EEPROM_DATA_V1 settings;
    return DefaultImage(settings);
}

} // namespace sim
