#pragma once

#include "settings/EEBASE.h"

// The settings object the pages edit: g_settingsV2 for firmware major version 2 or more,
// g_settingsV1 below, decided afresh on every call from theApp's version bytes.
EEBASE& GetCurrentSettings();
