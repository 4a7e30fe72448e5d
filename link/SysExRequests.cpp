/*
 * Builds the outgoing frame for each command. Parameters are first packed into a nibble list: a
 * count or page byte, then a 24-bit address, then any data bytes. That list goes with the command
 * code to the shared frame builder under the request type. Each maker returns a new, complete
 * frame and keeps no state between calls, so the makers can be called in any order.
 */
#include "link/SysExRequests.h"

#include "link/NibblePacking.h"
#include "link/SysExFrame.h"
#include "link/SysExProtocol.h"

namespace {

// Commands without parameters use the default empty list, giving a frame with no parameter
// nibbles.
std::vector<std::uint8_t> Request(std::uint8_t command, const std::vector<std::uint8_t>& nibbles = {}) {
    return BuildSysExFrame(SYSEX_REQUEST, command, nibbles);
}

} // namespace

std::vector<std::uint8_t> MakeRestartRequest() {
    return Request(CMD_RESTART);
}

std::vector<std::uint8_t> MakeGetVersionRequest() {
    return Request(CMD_GET_VERSION);
}

std::vector<std::uint8_t> MakeReadFlashRequest(std::uint32_t address) {
    std::vector<std::uint8_t> nibbles;
    // The count byte comes before the address, in the same place where the erase request puts its
    // page count.
    PackByte(nibbles, READ_FLASH_COUNT);
    PackAddress24(nibbles, address);
    return Request(CMD_READ_FLASH, nibbles);
}

std::vector<std::uint8_t> MakeWriteFlashRequest(std::uint32_t address,
                                                std::span<const std::uint8_t, 256> row) {
    std::vector<std::uint8_t> nibbles;
    // Two nibbles per packed byte: 8 for the count byte and 24-bit address (2 + 6), plus 2 × 256
    // for the row, which makes 520.
    nibbles.reserve(8 + 2 * row.size());
    PackByte(nibbles, WRITE_FLASH_COUNT);
    PackAddress24(nibbles, address);
    PackBytes(nibbles, row);
    return Request(CMD_WRITE_FLASH, nibbles);
}

std::vector<std::uint8_t> MakeEraseFlashRequest(std::uint8_t pages, std::uint32_t address) {
    std::vector<std::uint8_t> nibbles;
    PackByte(nibbles, pages);
    PackAddress24(nibbles, address);
    return Request(CMD_ERASE_FLASH, nibbles);
}

std::vector<std::uint8_t> MakeVerifyOkRequest() {
    return Request(CMD_VERIFY_OK);
}

std::vector<std::uint8_t> MakeReadAnalogRequest(std::uint8_t channel) {
    std::vector<std::uint8_t> nibbles;
    PackByte(nibbles, channel);
    return Request(CMD_READ_ANALOG, nibbles);
}

std::vector<std::uint8_t> MakeReadMemoryRequest(std::uint8_t offset) {
    std::vector<std::uint8_t> nibbles;
    PackByte(nibbles, offset);
    return Request(CMD_READ_MEMORY, nibbles);
}

std::vector<std::uint8_t> MakeWriteMemoryRequest(std::uint8_t offset,
                                                 std::span<const std::uint8_t, 32> block) {
    std::vector<std::uint8_t> nibbles;
    // Two nibbles for the offset plus two per block byte: 2 + 64 = 66 for a 32-byte block.
    nibbles.reserve(2 + 2 * block.size());
    PackByte(nibbles, offset);
    PackBytes(nibbles, block);
    return Request(CMD_WRITE_MEMORY, nibbles);
}
