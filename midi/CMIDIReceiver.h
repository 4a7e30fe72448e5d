#pragma once

#include <cstdint>

namespace midi {

// Called on the MIDI service's callback thread; implementations do their own locking.
class CMIDIReceiver {
public:
    virtual ~CMIDIReceiver() = default;
    // One completed system-exclusive buffer; the bytes are valid only during the call.
    virtual void ReceiveMsg(const unsigned char* msg, std::uint32_t bytesRecorded,
                            std::uint32_t timeStamp) = 0;
    // One short message: status in the low byte, then the data bytes.
    virtual void ReceiveMsg(std::uint32_t msg, std::uint32_t timeStamp) = 0;
    virtual void OnError(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t timeStamp) = 0;
    virtual void OnError(std::uint32_t msg, std::uint32_t timeStamp) = 0;
};

} // namespace midi
