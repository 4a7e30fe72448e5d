#pragma once

#include "midi/CMIDIHeader.h"

#include <cstdint>

namespace midi {

class CMIDIOutHeader : public CMIDIHeader {
public:
    // Prepares a header over the caller's bytes, which are not copied; throws
    // CMIDIOutException on failure.
    CMIDIOutHeader(platform::midi::OutHandle hMidiOut, const unsigned char* msg, std::uint32_t length);
    ~CMIDIOutHeader() override;

    platform::midi::MidiResult SendToOutput();

private:
    platform::midi::OutHandle m_hMidiOut;
};

} // namespace midi
