#pragma once

#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

// Current settings per layout, and the copies last read from or written to the box. The
// version-2 objects start at factory defaults, the version-1 objects all zero.
extern EEPROM_DATA_V1 g_settingsV1;
extern EEPROM_DATA_V2 g_settingsV2;
extern EEPROM_DATA_V1 g_deviceSettingsV1;
extern EEPROM_DATA_V2 g_deviceSettingsV2;
