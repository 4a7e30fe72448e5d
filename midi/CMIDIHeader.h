#pragma once

#include "platform/midi/MidiTypes.h"

namespace midi {

// A buffer header of either kind; destroying it unprepares it.
class CMIDIHeader {
public:
    virtual ~CMIDIHeader() = default;
    CMIDIHeader(const CMIDIHeader&) = delete;
    CMIDIHeader& operator=(const CMIDIHeader&) = delete;

    // True once the MIDI service has returned the header and is finished with it.
    bool IsDone() const { return m_MIDIHdr.isDone(); }

protected:
    CMIDIHeader() = default;
    platform::midi::MidiBuffer m_MIDIHdr;
};

} // namespace midi
