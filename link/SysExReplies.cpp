/*
 * Decodes the box's replies once they have passed the acceptance tests. Each decoder first checks
 * that the reply is at least its expected length. It then compares any echoed count, address or
 * offset with what was asked. Only after that does it unpack nibbles into the caller's output,
 * which it leaves untouched when it answers false.
 */
#include "link/SysExReplies.h"

#include "link/NibblePacking.h"
#include "link/SysExProtocol.h"

namespace {

constexpr std::size_t kCountPos = SYSEX_PARAM_POS;
// The address nibbles follow the count's two nibbles.
constexpr std::size_t kAddressPos = SYSEX_PARAM_POS + 2;
// Flash data follows 2 count and 6 address nibbles, so 8 overhead + 8 + 512 data nibbles gives the
// 528-byte reply.
constexpr std::size_t kFlashDataPos = SYSEX_PARAM_POS + 8;
// Memory data follows the offset's two nibbles, so 8 + 2 + 64 gives the 74-byte reply.
constexpr std::size_t kMemoryDataPos = SYSEX_PARAM_POS + 2;

} // namespace

bool IsCommandEcho(const std::uint8_t* reply, std::uint8_t command) {
    // Only the command byte is compared.
    return reply[SYSEX_CMD_POS] == command;
}

bool DecodeVersionReply(const std::uint8_t* reply, std::size_t length, BoxVersions& versions) {
    if (length < VERSION_REPLY_LENGTH)
        return false;
    const std::uint8_t* p = reply + SYSEX_PARAM_POS;
    versions.blMajor = UnpackByte(p);
    versions.blMinor = UnpackByte(p + 2);
    versions.fwMajor = UnpackByte(p + 4);
    versions.fwMinor = UnpackByte(p + 6);
    return true;
}

bool DecodeReadFlashReply(const std::uint8_t* reply, std::size_t length, std::uint32_t address,
                          std::span<std::uint8_t, 256> row) {
    if (length < READ_FLASH_REPLY_LENGTH)
        return false;
    // The count is a fixed value, and a reply carrying any other count is refused.
    if (UnpackByte(reply + kCountPos) != READ_FLASH_COUNT)
        return false;
    // Compared as full 32-bit numbers: an address above 24 bits never matches its echo.
    if (UnpackAddress24(reply + kAddressPos) != address)
        return false;
    UnpackBytes(reply + kFlashDataPos, row);
    return true;
}

bool DecodeReadAnalogReply(const std::uint8_t* reply, std::size_t length, std::uint16_t& value) {
    if (length < READ_ANALOG_REPLY_LENGTH)
        return false;
    // The first pair is not examined.
    value = UnpackWord16(reply + SYSEX_PARAM_POS + 2);
    return true;
}

bool DecodeReadMemoryReply(const std::uint8_t* reply, std::size_t length, std::uint8_t offset,
                           std::span<std::uint8_t, 32> block) {
    if (length < READ_MEMORY_REPLY_LENGTH)
        return false;
    // The echoed offset must equal the one requested.
    if (UnpackByte(reply + SYSEX_PARAM_POS) != offset)
        return false;
    UnpackBytes(reply + kMemoryDataPos, block);
    return true;
}
