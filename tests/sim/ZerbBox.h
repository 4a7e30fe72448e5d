#pragma once

#include "tests/sim/BoxFaults.h"
#include "tests/sim/BoxFlash.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <span>
#include <vector>

namespace sim {

enum class BoxMode { Firmware, Bootloader };

// What the settings memory holds when the box starts.
enum class BoxMemory { FactorySettings, Zeros };

struct BoxConfig {
    BoxMode mode = BoxMode::Firmware;
    std::uint8_t blMajor = 1; // the bootloader's own version, reported only in bootloader mode
    std::uint8_t blMinor = 2;
    std::uint8_t fwMajor = 3;
    std::uint8_t fwMinor = 0;
    BoxMemory memory = BoxMemory::FactorySettings; // of the firmware version's settings layout
};

// What the box sends in answer to one message.
struct BoxOutput {
    enum class Kind { Message, Vanish };
    Kind kind = Kind::Message;
    std::vector<std::uint8_t> bytes;    // a sysex reply, or the raw bytes of a broken short message
    std::chrono::milliseconds delay{0}; // on top of the wire time
};

// The ZERB-20 as its host sees it: it answers well-formed requests of the commands its current
// mode serves and stays silent on everything else. Safe to use from several threads.
class ZerbBox {
public:
    static constexpr std::size_t kMemorySize = 256;
    static constexpr std::size_t kAnalogInputs = 4;

    explicit ZerbBox(const BoxConfig& config = {});

    std::vector<BoxOutput> Receive(std::span<const std::uint8_t> message);

    void AddFault(const FaultRule& rule);
    void ClearFaults();

    void SetMode(BoxMode mode);
    BoxMode Mode() const;
    void SetVersions(std::uint8_t blMajor, std::uint8_t blMinor, std::uint8_t fwMajor, std::uint8_t fwMinor);

    std::array<std::uint8_t, kMemorySize> Memory() const;
    void SetMemory(std::span<const std::uint8_t> bytes, std::size_t offset = 0);
    void SetAnalog(std::size_t channel, std::uint16_t value);

    std::uint8_t FlashAt(std::size_t imageIndex) const;
    void ProgramFlash(std::size_t imageIndex, std::span<const std::uint8_t> bytes);
    int ErasedPages() const;
    int RowsWritten() const;
    int RefusedFlashRequests() const;
    bool Verified() const;
    int Restarts() const;

    // Every well-formed request received, in order, and the count of messages ignored.
    std::vector<std::vector<std::uint8_t>> Requests() const;
    std::size_t RequestCount(std::uint8_t command) const;
    // The distinct flash addresses that requests of `command` named (a request sent again counts once).
    std::set<std::uint32_t> AddressesRequested(std::uint8_t command) const;
    int IgnoredMessages() const;

private:
    std::vector<std::uint8_t> Answer(std::uint8_t command, std::span<const std::uint8_t> nibbles);
    bool Serves(std::uint8_t command) const;
    static std::optional<std::uint32_t> ParamOf(std::uint8_t command, std::span<const std::uint8_t> nibbles);
    static void Spoil(std::vector<std::uint8_t>& reply, const FaultRule& rule);

    mutable std::mutex m_lock;
    BoxConfig m_config;
    std::array<std::uint8_t, kMemorySize> m_memory{};
    std::array<std::uint16_t, kAnalogInputs> m_analog{};
    BoxFlash m_flash;
    BoxFaults m_faults;
    bool m_verified = false;
    int m_restarts = 0;
    int m_ignored = 0;
    std::vector<std::vector<std::uint8_t>> m_requests;
};

} // namespace sim
