#include "app/state/CZERB20App.h"

// C++ orders the construction of globals only inside one translation unit, and each library
// defines its own globals in one file: theApp here; g_rxBuffer, then g_communicator in link/;
// the settings objects in settings/. None of their constructors uses another's object, so the
// order between the files does not matter at start; at exit g_communicator closes the MIDI
// devices in its own destructor, which needs only link/'s own g_rxBuffer, built before it.
CZERB20App theApp;
