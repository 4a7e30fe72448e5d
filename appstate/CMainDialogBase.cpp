/*
 * Finds the main dialog by casting the application's main window.
 */
#include "appstate/CMainDialogBase.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

CMainDialogBase* GetMainDialog() {
    return dynamic_cast<CMainDialogBase*>(ui::mainWindow());
}
