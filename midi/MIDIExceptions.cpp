/*
 * Exceptions that carry a service result get their text at construction, through the platform
 * error text, into a fixed 128-byte array. The event and memory failures return fixed strings.
 */
#include "midi/MIDIExceptions.h"

#include "platform/midi/MidiErrors.h"

namespace midi {

CMIDIInException::CMIDIInException(platform::midi::MidiResult error) noexcept {
    // sizeof on the member array passes the full 128 bytes as the limit.
    platform::midi::errorText(error, m_szErrorText, sizeof m_szErrorText);
}

CMIDIOutException::CMIDIOutException(platform::midi::MidiResult error) noexcept {
    platform::midi::errorText(error, m_szErrorText, sizeof m_szErrorText);
}

const char* CMIDIInEventFailure::what() const noexcept {
    return "Unable to create a signalling event for CMIDIInDevice object.";
}

const char* CMIDIOutEventFailure::what() const noexcept {
    return "Unable to create a signalling event for CMIDIOutDevice object.";
}

const char* CMIDIInMemFailure::what() const noexcept {
    return "Memory allocation within a CMIDIInDevice object failed.";
}

const char* CMIDIOutMemFailure::what() const noexcept {
    return "Memory allocation within a CMIDIOutDevice object failed.";
}

} // namespace midi
