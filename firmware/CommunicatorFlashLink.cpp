/*
 * Adapts the flash-link interface to the communicator. Each flash command is forwarded, and the
 * communicator's nonzero int result becomes true. The restart is a fixed SysEx message written
 * straight to the output device, with no reply awaited.
 */
#include "firmware/CommunicatorFlashLink.h"

#include "link/CMIDICommunicator.h"
#include "link/SysExProtocol.h"

namespace {
// Static, because the output device keeps a pointer to the bytes until it has sent them.
constexpr unsigned char kRestartRequest[8] = {
    SYSEX_HEADER[0], SYSEX_HEADER[1], SYSEX_HEADER[2], SYSEX_HEADER[3], SYSEX_REQUEST, CMD_RESTART, 0x00,
    SYSEX_END};
} // namespace

bool CommunicatorFlashLink::EraseFlash(uint8_t pages, uint32_t address) {
    return m_communicator.EraseFlash(pages, address) != 0;
}

bool CommunicatorFlashLink::WriteFlashRow(uint32_t address, const uint8_t* row) {
    return m_communicator.WriteFlashRow(address, row) != 0;
}

bool CommunicatorFlashLink::ReadFlashRow(uint32_t address, uint8_t* row) {
    return m_communicator.ReadFlashRow(address, row) != 0;
}

bool CommunicatorFlashLink::SendVerifyOK() {
    return m_communicator.SendVerifyOK() != 0;
}

void CommunicatorFlashLink::SendRestart() {
    // sizeof gives all eight bytes of the array, SYSEX_END included.
    m_communicator.m_outDevice.SendMsg(kRestartRequest, sizeof kRestartRequest);
}
