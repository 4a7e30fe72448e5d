#include "app/CZERB20Dlg.h"
#include "appstate/CZERB20App.h"
#include "link/CMIDICommunicator.h"
#include "platform/ui/Application.h"

namespace {

// Closed here, while the application object and everything else the link may still call on
// exists; g_communicator's destructor closes it too, should it still be open at exit. A failure
// has nobody left to be told to.
void CloseLinkAtExit() noexcept {
    try {
        g_communicator.Close();
    } catch (...) {
    }
}

} // namespace

bool CZERB20App::InitInstance() {
    {
        CZERB20Dlg dialog;
        ui::setMainWindow(&dialog);
        dialog.DoModal();
        ui::setMainWindow(nullptr);
    }
    CloseLinkAtExit();
    return false;
}
