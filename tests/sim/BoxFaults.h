#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

enum class Fault {
    NoReply,             // the request is swallowed
    LateReply,           // the reply comes after `delay` (kHeld: when the test releases it)
    BadChecksum,         // the reply's checksum is off by one
    WrongCommandEcho,    // a valid reply naming another command
    WrongParamEcho,      // a valid reply echoing another memory offset or flash address
    WrongCountEcho,      // a valid flash read reply whose count is not 0x40
    ShortReply,          // a valid reply cut to `shortLength` bytes
    InvalidShortMessage, // an invalid short message goes out before the reply
    VanishPort,          // the box's ports disappear instead of replying
    ForeignSysEx,        // another device's identity reply goes out just before the reply
    RequestEcho,         // the request comes back (a MIDI thru loop) just before the reply
    CutSysEx,            // a SysEx that the reply's own F0 cuts short goes out with the reply
};

// A late reply's delay that lasts until SimulatedBox::ReleaseHeldReplies.
inline constexpr std::chrono::milliseconds kHeld = std::chrono::milliseconds::max();

// Spoils matching requests: the first `skip` matches pass, the next `times` are spoiled
// (negative: all of them).
struct FaultRule {
    Fault fault = Fault::NoReply;
    std::optional<std::uint8_t> command{}; // any command when empty
    std::optional<std::uint32_t> param{};  // memory offset or flash address; any when empty
    int skip = 0;
    int times = 1;
    std::chrono::milliseconds delay{0};
    std::size_t shortLength = 7;
};

class BoxFaults {
public:
    void Add(const FaultRule& rule) { m_rules.push_back(rule); }
    void Clear() { m_rules.clear(); }

    // The fault this request meets, if any; counts the request against the first matching rule.
    std::optional<FaultRule> Take(std::uint8_t command, std::optional<std::uint32_t> param);

private:
    std::vector<FaultRule> m_rules;
};

} // namespace sim
