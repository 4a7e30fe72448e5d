#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace traffic {

// What other devices and JACK clients put on the program's input besides the box's replies.
enum class Kind {
    Clock,         // F8, a drum machine's timing clock
    Sensing,       // FE, active sensing
    ControlChange, // B0 07 vv, a fader moved
    Identity,      // another device's identity reply, one whole SysEx
    CutStart,      // another device's SysEx start whose end never comes
    InvalidShort,  // 40 7F: data bytes without a status, no valid short message
    HugeSysEx,     // another device's SysEx of 1,000,000 bytes, in events of 1,000 bytes
};
inline constexpr std::size_t kKinds = 7;

inline constexpr std::size_t kHugeSysExBytes = 1'000'000;
inline constexpr std::size_t kHugePieceBytes = 1'000;
inline constexpr std::size_t kHugePieces = kHugeSysExBytes / kHugePieceBytes;

std::optional<Kind> KindNamed(const std::string& name);
const char* NameOf(Kind kind);

// The n-th event of a kind: its length, and its bytes written to `out` (room for EventLength).
// A huge SysEx goes on with the next one once it has ended. Allocates nothing: it runs in the
// JACK process callback.
std::size_t EventLength(Kind kind, std::uint64_t n);
void WriteEvent(Kind kind, std::uint64_t n, std::uint8_t* out);

} // namespace traffic
