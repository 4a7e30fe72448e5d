#include "settings/SettingsObjects.h"

// Constant-initialised, so their start-up state holds before any other static object is built.
constinit EEPROM_DATA_V1 g_settingsV1;
constinit EEPROM_DATA_V2 g_settingsV2{EEPROM_DATA_V2::FactoryDefaults};
constinit EEPROM_DATA_V1 g_deviceSettingsV1;
constinit EEPROM_DATA_V2 g_deviceSettingsV2{EEPROM_DATA_V2::FactoryDefaults};
