#include "appstate/CZERB20App.h"

// C++ orders the construction of globals only inside one translation unit. Each library defines
// its globals in one file: theApp here; g_rxBusy, g_rxBuffer, then g_communicator in link/; the
// settings objects in settings/, constant-initialised and so ready before any other. No
// constructor uses another file's global, so their order does not matter at start. At exit it
// can: should the link still be open, g_communicator's destructor closes the MIDI devices, which
// need the MIDI service of platform/midi. So that service is built on first use by each device's
// constructor, which makes C++ destroy it after every device, wherever defined; and the link is
// closed already when the main dialog's run ends (CZERB20App::InitInstance).
CZERB20App theApp;
