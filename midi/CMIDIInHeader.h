#pragma once

#include "midi/CMIDIHeader.h"

#include <cstddef>

namespace midi {

inline constexpr std::size_t kSysExInBufferSize = 8192;

// The one data area of every input header: received bytes are valid only while the receiver's
// call for them runs.
extern unsigned char g_sysExInBuffer[kSysExInBufferSize];

class CMIDIInHeader : public CMIDIHeader {
public:
    // Prepares the header over g_sysExInBuffer; throws CMIDIInException on failure.
    explicit CMIDIInHeader(platform::midi::InHandle hMidiIn);
    ~CMIDIInHeader() override;

    // Hands the header to the service's input queue; the service's result.
    platform::midi::MidiResult AddToInput();

private:
    platform::midi::InHandle m_hMidiIn;
};

} // namespace midi
