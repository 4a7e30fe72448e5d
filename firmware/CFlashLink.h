#pragma once

#include <cstdint>

// The bootloader commands an update uses. Results: true when the box confirmed. Platform
// failures arrive as exceptions derived from std::exception.
class CFlashLink {
public:
    virtual ~CFlashLink() = default;
    virtual bool EraseFlash(uint8_t pages, uint32_t address) = 0;
    virtual bool WriteFlashRow(uint32_t address, const uint8_t* row) = 0;
    // Fills the 256-byte row only on success.
    virtual bool ReadFlashRow(uint32_t address, uint8_t* row) = 0;
    // True also when the box did not answer at all.
    virtual bool SendVerifyOK() = 0;
    // Asks the box to restart; no reply is awaited.
    virtual void SendRestart() = 0;
};
