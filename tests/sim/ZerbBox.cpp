/*
 * Simulates the box's side of the SysEx protocol. Receive checks a request's frame, records it,
 * and decides from the mode whether the command is served. It then takes at most one matching
 * fault rule, computes the answer from the simulated memory, analog inputs and flash, and turns
 * the fault into extra messages, a spoiled reply, a delay or no answer. One mutex guards all
 * state, so Receive and the accessors may be called from different threads. Answer also applies
 * each command's side effects, such as the verify flag a restart needs before it switches the
 * bootloader to firmware.
 */
#include "tests/sim/ZerbBox.h"

#include "tests/sim/FactorySettings.h"

#include "link/NibblePacking.h"
#include "link/SysExChecksum.h"
#include "link/SysExFrame.h"
#include "link/SysExProtocol.h"

#include <algorithm>

namespace sim {

namespace {

// Parameter nibbles each request carries before any data.
std::size_t RequestNibbles(std::uint8_t command) {
    // An unknown command needs SIZE_MAX nibbles, which no message has, so IsWellFormedRequest
    // rejects it.
    switch (command) {
    case CMD_RESTART:
    case CMD_GET_VERSION:
    case CMD_VERIFY_OK:
        return 0;
    // Flash commands start with a count byte (two nibbles) and a 24-bit address (six nibbles),
    // which is how ParamOf and Answer read them.
    case CMD_READ_FLASH:
    case CMD_ERASE_FLASH:
        return 8;
    case CMD_WRITE_FLASH:
        return 8 + 2 * FLASH_ROW_SIZE;
    case CMD_READ_ANALOG:
    case CMD_READ_MEMORY:
        return 2;
    case CMD_WRITE_MEMORY:
        return 2 + 2 * MEMORY_BLOCK_SIZE;
    default:
        return SIZE_MAX;
    }
}

bool IsWellFormedRequest(std::span<const std::uint8_t> m) {
    // The size check comes first, so the header compare and the later indexing stay inside the
    // message.
    if (m.size() < SYSEX_FRAME_OVERHEAD || !std::equal(SYSEX_HEADER.begin(), SYSEX_HEADER.end(), m.begin()))
        return false;
    if (m[SYSEX_MARKER_POS] != SYSEX_REQUEST || m.back() != SYSEX_END)
        return false;
    const std::size_t checksumPos = m.size() - 2;
    // The checksum covers the command and every nibble up to the byte before it, but not the
    // header or the marker.
    if (SysExChecksum(m.data() + SYSEX_CMD_POS, checksumPos - SYSEX_CMD_POS) != m[checksumPos])
        return false;
    // Extra nibbles are accepted and missing ones are not: a write-memory request with fewer than
    // its 2 + 64 nibbles is ignored.
    return m.size() - SYSEX_FRAME_OVERHEAD >= RequestNibbles(m[SYSEX_CMD_POS]);
}

std::vector<std::uint8_t> Reply(std::uint8_t command, const std::vector<std::uint8_t>& nibbles = {}) {
    return BuildSysExFrame(SYSEX_REPLY, command, nibbles);
}

// A note-on that lost its last data byte: no valid short message.
const std::vector<std::uint8_t> kBrokenNoteOn{0x90, 0x40};
// Another device on the same input answering an identity request.
const std::vector<std::uint8_t> kIdentityReply{0xF0, 0x7E, 0x7F, 0x06, 0x02, 0x41, 0x0E, 0x03,
                                               0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7};
// The start of a SysEx that never got its end byte.
const std::vector<std::uint8_t> kCutSysEx{0xF0, 0x43, 0x10, 0x4C, 0x00};

void Reseal(std::vector<std::uint8_t>& reply) {
    // Recomputes the checksum after a byte has changed, so a spoiled reply still passes the
    // checksum test and fails only on its changed content.
    const std::size_t checksumPos = reply.size() - 2;
    reply[checksumPos] = SysExChecksum(reply.data() + SYSEX_CMD_POS, checksumPos - SYSEX_CMD_POS);
}

} // namespace

ZerbBox::ZerbBox(const BoxConfig& config) : m_config(config) {
    if (config.memory == BoxMemory::FactorySettings) {
        // Starts from the factory image of the firmware's major version; with Zeros the memory
        // keeps its zero initialization.
        const std::vector<std::uint8_t> image = FactorySettingsImage(config.fwMajor);
        std::copy(image.begin(), image.end(), m_memory.begin());
    }
}

std::vector<BoxOutput> ZerbBox::Receive(std::span<const std::uint8_t> message) {
    std::lock_guard guard(m_lock);
    // Malformed messages, including replies and unknown commands, are counted and never recorded.
    if (!IsWellFormedRequest(message)) {
        ++m_ignored;
        return {};
    }
    m_requests.emplace_back(message.begin(), message.end());
    const std::uint8_t command = message[SYSEX_CMD_POS];
    const auto nibbles = message.subspan(SYSEX_PARAM_POS, message.size() - SYSEX_FRAME_OVERHEAD);
    // An unserved command is still recorded but takes no fault, so a rule waits for a command the
    // box answers.
    if (!Serves(command))
        return {};

    // Take yields one rule at most, so the cases below never combine; in particular, a cut SysEx
    // in front of the reply never meets a Spoil case that indexes the reply from its front.
    const std::optional<FaultRule> fault = m_faults.Take(command, ParamOf(command, nibbles));
    if (fault && fault->fault == Fault::VanishPort)
        return {BoxOutput{BoxOutput::Kind::Vanish, {}, {}}};
    if (fault && fault->fault == Fault::NoReply)
        return {};

    // Answer runs before the restart check so that a restart still counts and may switch the mode;
    // a restart never answers, so any fault it matched is used up with no output.
    std::vector<std::uint8_t> reply = Answer(command, nibbles);
    if (command == CMD_RESTART)
        return {};
    std::vector<BoxOutput> out;
    // Extra messages go out before the reply in the same vector, all without delay.
    if (fault && fault->fault == Fault::InvalidShortMessage)
        out.push_back(BoxOutput{BoxOutput::Kind::Message, kBrokenNoteOn, {}});
    if (fault && fault->fault == Fault::ForeignSysEx)
        out.push_back(BoxOutput{BoxOutput::Kind::Message, kIdentityReply, {}});
    if (fault && fault->fault == Fault::RequestEcho)
        out.push_back(BoxOutput{BoxOutput::Kind::Message, {message.begin(), message.end()}, {}});
    if (fault && fault->fault == Fault::CutSysEx)
        reply.insert(reply.begin(), kCutSysEx.begin(), kCutSysEx.end());
    if (fault)
        Spoil(reply, *fault);
    // Only LateReply sets a delay; that delay may be kHeld, which SimulatedBox holds back until
    // ReleaseHeldReplies.
    out.push_back(
        BoxOutput{BoxOutput::Kind::Message, std::move(reply),
                  fault && fault->fault == Fault::LateReply ? fault->delay : std::chrono::milliseconds{0}});
    return out;
}

bool ZerbBox::Serves(std::uint8_t command) const {
    switch (command) {
    case CMD_GET_VERSION:
    case CMD_RESTART:
        return true;
    case CMD_READ_MEMORY:
    case CMD_WRITE_MEMORY:
    case CMD_READ_ANALOG:
        return m_config.mode == BoxMode::Firmware;
    case CMD_READ_FLASH:
    case CMD_WRITE_FLASH:
    case CMD_ERASE_FLASH:
    case CMD_VERIFY_OK:
        return m_config.mode == BoxMode::Bootloader;
    default:
        return false;
    }
}

// Gives the value that fault rules match against: the offset or channel byte, or the flash address
// after the count byte; other commands have none.
std::optional<std::uint32_t> ZerbBox::ParamOf(std::uint8_t command, std::span<const std::uint8_t> nibbles) {
    switch (command) {
    case CMD_READ_MEMORY:
    case CMD_WRITE_MEMORY:
    case CMD_READ_ANALOG:
        return UnpackByte(nibbles.data());
    case CMD_READ_FLASH:
    case CMD_WRITE_FLASH:
    case CMD_ERASE_FLASH:
        return UnpackAddress24(nibbles.data() + 2);
    default:
        return std::nullopt;
    }
}

std::vector<std::uint8_t> ZerbBox::Answer(std::uint8_t command, std::span<const std::uint8_t> nibbles) {
    std::vector<std::uint8_t> out;
    switch (command) {
    case CMD_GET_VERSION: {
        const bool boot = m_config.mode == BoxMode::Bootloader;
        // In firmware mode the bootloader version is sent as 0.0, which tells the host which mode
        // answered.
        PackByte(out, boot ? m_config.blMajor : 0);
        PackByte(out, boot ? m_config.blMinor : 0);
        PackByte(out, m_config.fwMajor);
        PackByte(out, m_config.fwMinor);
        return Reply(command, out);
    }
    case CMD_READ_MEMORY: {
        const std::uint8_t offset = UnpackByte(nibbles.data());
        PackByte(out, offset);
        // The offset is one byte, so a block may run past the 256-byte memory, and those bytes
        // read as 0xFF: at offset 240, 16 memory bytes are followed by 16 bytes of 0xFF.
        for (std::size_t i = 0; i < MEMORY_BLOCK_SIZE; ++i)
            PackByte(out, offset + i < kMemorySize ? m_memory[offset + i] : 0xFF);
        return Reply(command, out);
    }
    case CMD_WRITE_MEMORY: {
        const std::uint8_t offset = UnpackByte(nibbles.data());
        // Bytes past the end of memory are dropped; offset 224 fills exactly up to byte 255.
        for (std::size_t i = 0; i < MEMORY_BLOCK_SIZE && offset + i < kMemorySize; ++i)
            m_memory[offset + i] = UnpackByte(nibbles.data() + 2 + 2 * i);
        return Reply(command);
    }
    case CMD_READ_ANALOG: {
        const std::uint8_t channel = UnpackByte(nibbles.data());
        PackByte(out, channel);
        // An unknown channel answers 0 rather than failing.
        PackWord16(out, channel < kAnalogInputs ? m_analog[channel] : 0);
        return Reply(command, out);
    }
    case CMD_READ_FLASH: {
        const std::uint32_t address = UnpackAddress24(nibbles.data() + 2);
        std::array<std::uint8_t, FLASH_ROW_SIZE> row{};
        m_flash.ReadRow(address, row);
        PackByte(out, READ_FLASH_COUNT);
        PackAddress24(out, address);
        PackBytes(out, row);
        return Reply(command, out);
    }
    case CMD_WRITE_FLASH: {
        std::array<std::uint8_t, FLASH_ROW_SIZE> row{};
        // The row's data starts after the count byte and the address, eight nibbles in.
        UnpackBytes(nibbles.data() + 8, row);
        m_flash.WriteRow(UnpackAddress24(nibbles.data() + 2), row);
        return Reply(command);
    }
    case CMD_ERASE_FLASH:
        // The count byte gives the number of pages to erase from the address. Erasing withdraws
        // any earlier verify, so a restart after it stays in the bootloader.
        m_flash.ErasePages(UnpackAddress24(nibbles.data() + 2), UnpackByte(nibbles.data()));
        m_verified = false;
        return Reply(command);
    case CMD_VERIFY_OK:
        m_verified = true;
        return Reply(command);
    case CMD_RESTART:
        ++m_restarts;
        // The bootloader starts the firmware only once it has been confirmed.
        if (m_config.mode == BoxMode::Bootloader && m_verified)
            m_config.mode = BoxMode::Firmware;
        return {};
    default:
        return {};
    }
}

void ZerbBox::Spoil(std::vector<std::uint8_t>& reply, const FaultRule& rule) {
    switch (rule.fault) {
    case Fault::BadChecksum:
        // Flips the checksum's low bit without resealing, so only the checksum test fails.
        reply[reply.size() - 2] ^= 0x01;
        break;
    case Fault::WrongCommandEcho:
        // The command is flipped and then resealed: the frame checks out but echoes another
        // command.
        reply[SYSEX_CMD_POS] ^= 0x01;
        Reseal(reply);
        break;
    case Fault::WrongParamEcho:
        // The size guards skip replies without enough nibbles, such as eight-byte echoes; the
        // masked add stays within one nibble, wrapping instead of carrying.
        if (reply[SYSEX_CMD_POS] == CMD_READ_MEMORY && reply.size() > 8)
            reply[SYSEX_PARAM_POS + 1] = (reply[SYSEX_PARAM_POS + 1] + 2) & 0x0F; // offset + 32
        else if (reply[SYSEX_CMD_POS] == CMD_READ_FLASH && reply.size() > 14)
            reply[SYSEX_PARAM_POS + 3] = (reply[SYSEX_PARAM_POS + 3] + 8) & 0x0F; // address + 0x80
        Reseal(reply);
        break;
    case Fault::WrongCountEcho:
        // Only a flash read carries a count; any other reply is resealed unchanged.
        if (reply[SYSEX_CMD_POS] == CMD_READ_FLASH && reply.size() > 8)
            reply[SYSEX_PARAM_POS + 1] = 0x00; // 0x40 becomes 0x00
        Reseal(reply);
        break;
    case Fault::ShortReply:
        // A length below the minimum reply, or one not shorter than the reply, leaves the reply
        // whole. For length 12 the reply keeps 12 bytes, the last becomes the end byte and the
        // checksum before it is recomputed.
        if (rule.shortLength >= SYSEX_MIN_REPLY && rule.shortLength < reply.size()) {
            reply.resize(rule.shortLength);
            reply.back() = SYSEX_END;
            Reseal(reply);
        }
        break;
    default:
        break;
    }
}

void ZerbBox::AddFault(const FaultRule& rule) {
    std::lock_guard guard(m_lock);
    m_faults.Add(rule);
}

void ZerbBox::ClearFaults() {
    std::lock_guard guard(m_lock);
    m_faults.Clear();
}

void ZerbBox::SetMode(BoxMode mode) {
    std::lock_guard guard(m_lock);
    m_config.mode = mode;
}

BoxMode ZerbBox::Mode() const {
    std::lock_guard guard(m_lock);
    return m_config.mode;
}

void ZerbBox::SetVersions(std::uint8_t blMajor, std::uint8_t blMinor, std::uint8_t fwMajor,
                          std::uint8_t fwMinor) {
    std::lock_guard guard(m_lock);
    m_config.blMajor = blMajor;
    m_config.blMinor = blMinor;
    m_config.fwMajor = fwMajor;
    m_config.fwMinor = fwMinor;
}

// Returns a copy taken under the lock, so the caller gets one snapshot.
std::array<std::uint8_t, ZerbBox::kMemorySize> ZerbBox::Memory() const {
    std::lock_guard guard(m_lock);
    return m_memory;
}

void ZerbBox::SetMemory(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::lock_guard guard(m_lock);
    // Writes stop at the end of memory; an offset past the end writes nothing.
    for (std::size_t i = 0; i < bytes.size() && offset + i < kMemorySize; ++i)
        m_memory[offset + i] = bytes[i];
}

void ZerbBox::SetAnalog(std::size_t channel, std::uint16_t value) {
    std::lock_guard guard(m_lock);
    if (channel < kAnalogInputs)
        m_analog[channel] = value;
}

std::uint8_t ZerbBox::FlashAt(std::size_t imageIndex) const {
    std::lock_guard guard(m_lock);
    return m_flash.At(imageIndex);
}

void ZerbBox::ProgramFlash(std::size_t imageIndex, std::span<const std::uint8_t> bytes) {
    std::lock_guard guard(m_lock);
    m_flash.Program(imageIndex, bytes);
}

int ZerbBox::ErasedPages() const {
    std::lock_guard guard(m_lock);
    return m_flash.erasedPages();
}

int ZerbBox::RowsWritten() const {
    std::lock_guard guard(m_lock);
    return m_flash.rowsWritten();
}

int ZerbBox::RefusedFlashRequests() const {
    std::lock_guard guard(m_lock);
    return m_flash.refusedRequests();
}

bool ZerbBox::Verified() const {
    std::lock_guard guard(m_lock);
    return m_verified;
}

int ZerbBox::Restarts() const {
    std::lock_guard guard(m_lock);
    return m_restarts;
}

std::vector<std::vector<std::uint8_t>> ZerbBox::Requests() const {
    std::lock_guard guard(m_lock);
    return m_requests;
}

std::size_t ZerbBox::RequestCount(std::uint8_t command) const {
    std::lock_guard guard(m_lock);
    return std::count_if(m_requests.begin(), m_requests.end(),
                         [command](const auto& r) { return r[SYSEX_CMD_POS] == command; });
}

// Uses ParamOf on each recorded request, so memory commands give their offsets; the set collapses
// repeats.
std::set<std::uint32_t> ZerbBox::AddressesRequested(std::uint8_t command) const {
    std::lock_guard guard(m_lock);
    std::set<std::uint32_t> addresses;
    for (const std::vector<std::uint8_t>& request : m_requests) {
        if (request[SYSEX_CMD_POS] != command)
            continue;
        const std::span<const std::uint8_t> message(request);
        if (const auto address =
                ParamOf(command, message.subspan(SYSEX_PARAM_POS, message.size() - SYSEX_FRAME_OVERHEAD)))
            addresses.insert(*address);
    }
    return addresses;
}

int ZerbBox::IgnoredMessages() const {
    std::lock_guard guard(m_lock);
    return m_ignored;
}

} // namespace sim
