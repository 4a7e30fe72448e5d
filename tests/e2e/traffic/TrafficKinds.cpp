/*
 * Maps each traffic Kind to its command name and to the bytes of its n-th event. EventLength gives
 * the size that TrafficClient reserves, and WriteEvent fills exactly that many bytes. Most kinds
 * ignore n. The control change carries n mod 128 as its last byte, and the huge SysEx is sent in
 * kHugePieces pieces of kHugePieceBytes, with event n carrying piece n mod kHugePieces.
 */
#include "tests/e2e/traffic/TrafficKinds.h"

#include "tests/sim/ForeignMessages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace traffic {

namespace {

struct Named {
    Kind kind;
    const char* name;
};

// One entry per kind; both lookups below scan it in order.
constexpr std::array<Named, kKinds> kNames{{
    {Kind::Clock, "clock"},
    {Kind::Sensing, "sensing"},
    {Kind::ControlChange, "cc"},
    {Kind::Identity, "identity"},
    {Kind::CutStart, "cut"},
    {Kind::InvalidShort, "invalid-short"},
    {Kind::HugeSysEx, "huge"},
}};

// Yamaha's id, then data bytes that never look like a status byte.
void WriteHugePiece(std::uint64_t piece, std::uint8_t* out) {
    // The piece index wraps, so the event after the last piece starts the message again; first is
    // the piece's byte offset in the whole message.
    const std::size_t first = static_cast<std::size_t>(piece % kHugePieces) * kHugePieceBytes;
    for (std::size_t i = 0; i < kHugePieceBytes; ++i) {
        const std::size_t at = first + i;
        // Only the message's first two bytes and its last byte are fixed; every other byte is its
        // offset mod 128. For example, with 100-byte pieces, piece 1 covers offsets 100 to 199,
        // and offset 150 gets 22.
        if (at == 0)
            out[i] = 0xF0;
        else if (at == 1)
            out[i] = 0x43;
        else if (at == kHugeSysExBytes - 1)
            out[i] = 0xF7;
        else
            out[i] = static_cast<std::uint8_t>(at % 0x80);
    }
}

} // namespace

std::optional<Kind> KindNamed(const std::string& name) {
    for (const Named& named : kNames)
        if (name == named.name)
            return named.kind;
    // An unknown name gives nullopt.
    return std::nullopt;
}

const char* NameOf(Kind kind) {
    for (const Named& named : kNames)
        if (named.kind == kind)
            return named.name;
    // Returned for a value that is not in the table.
    return "?";
}

// The event number is unused: every kind has a fixed size.
std::size_t EventLength(Kind kind, std::uint64_t) {
    switch (kind) {
    case Kind::Clock:
    case Kind::Sensing:
        return 1;
    case Kind::ControlChange:
        return 3;
    case Kind::Identity:
        return sim::kIdentityReply.size();
    case Kind::CutStart:
        return sim::kCutSysExStart.size();
    case Kind::InvalidShort:
        return 2;
    case Kind::HugeSysEx:
        return kHugePieceBytes;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

void WriteEvent(Kind kind, std::uint64_t n, std::uint8_t* out) {
    switch (kind) {
    case Kind::Clock:
        out[0] = sim::kTimingClock;
        break;
    case Kind::Sensing:
        out[0] = sim::kActiveSensing;
        break;
    case Kind::ControlChange:
        out[0] = 0xB0;
        out[1] = 0x07;
        // The last byte cycles through 0 to 127 as n grows.
        out[2] = static_cast<std::uint8_t>(n % 0x80);
        break;
    case Kind::Identity:
        std::copy(sim::kIdentityReply.begin(), sim::kIdentityReply.end(), out);
        break;
    case Kind::CutStart:
        std::copy(sim::kCutSysExStart.begin(), sim::kCutSysExStart.end(), out);
        break;
    case Kind::InvalidShort:
        out[0] = 0x40;
        out[1] = 0x7F;
        break;
    case Kind::HugeSysEx:
        WriteHugePiece(n, out);
        break;
    }
}

} // namespace traffic
