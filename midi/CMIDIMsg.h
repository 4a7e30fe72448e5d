/*
 * The common interface of messages that send themselves through an output device and expose their
 * bytes.
 */
#pragma once

#include <cstdint>

namespace midi {

class CMIDIOutDevice;

class CMIDIMsg {
public:
    virtual ~CMIDIMsg() = default;
    virtual void SendMsg(CMIDIOutDevice& outDevice) = 0;
    virtual std::uint32_t GetLength() const = 0;
    virtual const unsigned char* GetMsg() const = 0;
};

} // namespace midi
