/*
 * Wraps the caller's bytes in a prepared output header without copying them. SendToOutput hands
 * the header to the service, and destroying it unprepares it.
 */
#include "midi/CMIDIOutHeader.h"

#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiService.h"

namespace midi {

using platform::midi::MidiResult;
using platform::midi::MidiService;

CMIDIOutHeader::CMIDIOutHeader(platform::midi::OutHandle hMidiOut, const unsigned char* msg,
                               std::uint32_t length)
    : m_hMidiOut(hMidiOut) {
    // The service only reads an output buffer.
    m_MIDIHdr.data = const_cast<unsigned char*>(msg);
    m_MIDIHdr.length = length;
    // A failed prepare throws out of the constructor, so the destructor's unprepare never runs for
    // a header that was never prepared.
    if (const MidiResult result = MidiService::prepareOutput(m_hMidiOut, m_MIDIHdr); result != MidiResult::Ok)
        throw CMIDIOutException(result);
}

CMIDIOutHeader::~CMIDIOutHeader() {
    MidiService::unprepareOutput(m_hMidiOut, m_MIDIHdr);
}

MidiResult CMIDIOutHeader::SendToOutput() {
    return MidiService::sendLong(m_hMidiOut, m_MIDIHdr);
}

} // namespace midi
