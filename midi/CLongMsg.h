#pragma once

#include "midi/CMIDIMsg.h"

#include <cstdint>

namespace midi {

// A system-exclusive message that owns its bytes. The output device sends them without a
// copy, so a message that was sent must live until it is done.
class CLongMsg : public CMIDIMsg {
public:
    CLongMsg() = default;
    CLongMsg(const CLongMsg& other);
    CLongMsg& operator=(const CLongMsg& other);
    ~CLongMsg() override;

    void SetMsg(const unsigned char* msg, std::uint32_t length);

    void SendMsg(CMIDIOutDevice& outDevice) override;
    std::uint32_t GetLength() const override { return m_dwLength; }
    const unsigned char* GetMsg() const override { return m_pData; }

private:
    unsigned char* m_pData = nullptr;
    std::uint32_t m_dwLength = 0;
};

} // namespace midi
