/*
 * The exceptions the MIDI devices throw. Service failures carry the service's message text, and
 * event failures carry a fixed one. Allocation failures derive from std::bad_alloc, so a handler
 * for bad_alloc still catches them.
 */
#pragma once

#include "platform/midi/MidiTypes.h"

#include <exception>
#include <new>

namespace midi {

// Carries the MIDI service's text for a failed input call (at most 127 characters).
class CMIDIInException : public std::exception {
public:
    explicit CMIDIInException(platform::midi::MidiResult error) noexcept;
    const char* what() const noexcept override { return m_szErrorText; }

private:
    char m_szErrorText[128];
};

// The output counterpart of CMIDIInException, with the same 128-byte text array.
class CMIDIOutException : public std::exception {
public:
    explicit CMIDIOutException(platform::midi::MidiResult error) noexcept;
    const char* what() const noexcept override { return m_szErrorText; }

private:
    char m_szErrorText[128];
};

class CMIDIInEventFailure : public std::exception {
public:
    const char* what() const noexcept override;
};

class CMIDIOutEventFailure : public std::exception {
public:
    const char* what() const noexcept override;
};

class CMIDIInMemFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

class CMIDIOutMemFailure : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};

} // namespace midi
