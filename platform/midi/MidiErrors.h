#pragma once

#include "platform/midi/MidiTypes.h"

#include <cstddef>
#include <string>

namespace platform::midi {

// Longest error text, without its terminating zero.
inline constexpr std::size_t kMaxErrorText = 127;

// Copies the text for `error` into `buffer` (at most size - 1 characters and a zero).
void errorText(MidiResult error, char* buffer, std::size_t size);
std::string errorText(MidiResult error);

} // namespace platform::midi
