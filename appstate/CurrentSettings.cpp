/*
 * Chooses the edited settings object from the firmware major version.
 */
#include "appstate/CurrentSettings.h"

#include "appstate/CZERB20App.h"
#include "settings/SettingsObjects.h"

EEBASE& GetCurrentSettings() {
    if (theApp.m_fwMajor >= 2)
        return g_settingsV2;
    return g_settingsV1;
}
