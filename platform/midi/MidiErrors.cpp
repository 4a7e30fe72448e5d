/*
 * Maps each MidiResult to a fixed English sentence and copies it, cut to fit, into a caller's
 * buffer or into a std::string. The std::string form goes through the buffer form with a buffer of
 * kMaxErrorText + 1 characters, so both forms give the same text.
 */
#include "platform/midi/MidiErrors.h"

#include <cstring>

namespace platform::midi {

namespace {

const char* textOf(MidiResult error) {
    switch (error) {
    case MidiResult::Ok:
        return "The MIDI operation succeeded.";
    case MidiResult::BadDeviceId:
        return "The MIDI device id is out of range. The device list may have changed.";
    case MidiResult::DeviceInUse:
        return "The MIDI device is already open.";
    case MidiResult::InvalidHandle:
        return "The MIDI device is not open.";
    case MidiResult::NoMemory:
        return "Not enough memory for the MIDI operation.";
    case MidiResult::InvalidParameter:
        return "A MIDI operation was given an invalid parameter.";
    case MidiResult::NotPrepared:
        return "The MIDI buffer header has not been prepared.";
    case MidiResult::StillQueued:
        return "The MIDI buffer is still queued with the device.";
    case MidiResult::PortVanished:
        return "The MIDI port is no longer available. The device may have been unplugged.";
    case MidiResult::MessageTooLong:
        return "The MIDI message is too long for this port.";
    case MidiResult::DriverError:
        return "The MIDI driver reported an error.";
    case MidiResult::NoThread:
        return "A thread for the MIDI device could not be started.";
    }
    // Reached for a value outside the listed enumerators, such as a number cast to MidiResult.
    return "Unknown MIDI error.";
}

} // namespace

void errorText(MidiResult error, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return;
    const char* text = textOf(error);
    std::size_t length = std::strlen(text);
    // Both limits apply. With size 10, a 45-character text becomes 9 characters and a zero. Size
    // is at least 1 here, so size - 1 cannot wrap.
    if (length > size - 1)
        length = size - 1;
    if (length > kMaxErrorText)
        length = kMaxErrorText;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

std::string errorText(MidiResult error) {
    char buffer[kMaxErrorText + 1];
    errorText(error, buffer, sizeof buffer);
    return buffer;
}

} // namespace platform::midi
