/*
 * Every input header spans the whole of the single shared buffer. Constructing a header prepares
 * it with the service, and destroying it unprepares it.
 */
#include "midi/CMIDIInHeader.h"

#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiService.h"

namespace midi {

using platform::midi::MidiResult;
using platform::midi::MidiService;

unsigned char g_sysExInBuffer[kSysExInBufferSize] = {};

CMIDIInHeader::CMIDIInHeader(platform::midi::InHandle hMidiIn) : m_hMidiIn(hMidiIn) {
    m_MIDIHdr.data = g_sysExInBuffer;
    m_MIDIHdr.length = kSysExInBufferSize;
    // A failed prepare throws out of the constructor, so the destructor never runs and no
    // unprepare is attempted.
    if (const MidiResult result = MidiService::prepareInput(m_hMidiIn, m_MIDIHdr); result != MidiResult::Ok)
        throw CMIDIInException(result);
}

CMIDIInHeader::~CMIDIInHeader() {
    MidiService::unprepareInput(m_hMidiIn, m_MIDIHdr);
}

MidiResult CMIDIInHeader::AddToInput() {
    return MidiService::addInputBuffer(m_hMidiIn, m_MIDIHdr);
}

} // namespace midi
