#pragma once

#include <cstddef>
#include <cstdint>

// The acceptance tests of a reply, in the order they are made; the first that fails names the verdict.
enum class ReplyVerdict {
    Accepted,
    TooShort,      // fewer than seven bytes
    ForeignHeader, // bytes 0-3 differ from the request's
    NotAReply,     // byte 4 is not the reply marker
    BadChecksum,   // the checksum over bytes 5 .. n-3 differs from byte n-2
};

ReplyVerdict TestReply(const std::uint8_t* request, const std::uint8_t* reply, std::size_t length);
