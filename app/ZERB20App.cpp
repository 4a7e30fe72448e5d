#include "app/CZERB20Dlg.h"
#include "app/state/CZERB20App.h"
#include "platform/ui/Application.h"

bool CZERB20App::InitInstance() {
    CZERB20Dlg dialog;
    ui::setMainWindow(&dialog);
    dialog.DoModal();
    ui::setMainWindow(nullptr);
    return false;
}
