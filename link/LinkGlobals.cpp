// The link's globals in one translation unit, so their order holds: the receive buffer and its
// lock are built before the communicator and destroyed after it, since closing the input device
// at exit can still deliver a message to the receiver.

#include "link/CMIDICommunicator.h"
#include "link/ReceiveBuffer.h"

std::mutex g_rxBusy;
std::vector<std::uint8_t> g_rxBuffer;
CMIDICommunicator g_communicator;
