#pragma once

#include "platform/midi/MidiTypes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace platform::midi {

// Where an open input wire hands each message it receives, from one thread at a time (which may
// be a real-time thread: the sink copies the bytes and returns at once).
class WireSink {
public:
    virtual ~WireSink() = default;
    virtual void receive(std::span<const std::uint8_t> message) = 0;
};

// The connection of one open input to its port; destroying it ends every delivery to the sink.
class InputWire {
public:
    virtual ~InputWire() = default;
    virtual MidiResult health() = 0;
};

// The connection of one open output to its port. send is called from one thread only.
class OutputWire {
public:
    virtual ~OutputWire() = default;
    virtual MidiResult health() = 0;
    virtual MidiResult send(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual std::size_t maxMessageLength() const { return std::numeric_limits<std::size_t>::max(); }
};

} // namespace platform::midi
