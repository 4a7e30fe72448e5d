#pragma once

#include "firmware/CFlashLink.h"

class CMIDICommunicator;

// The update's bootloader commands over the program's link to the box.
class CommunicatorFlashLink : public CFlashLink {
public:
    explicit CommunicatorFlashLink(CMIDICommunicator& communicator) : m_communicator(communicator) {}

    bool EraseFlash(uint8_t pages, uint32_t address) override;
    bool WriteFlashRow(uint32_t address, const uint8_t* row) override;
    bool ReadFlashRow(uint32_t address, uint8_t* row) override;
    bool SendVerifyOK() override;
    // Sent on the output device directly: the box restarts without answering.
    void SendRestart() override;

private:
    CMIDICommunicator& m_communicator;
};
