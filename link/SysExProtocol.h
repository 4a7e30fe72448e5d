#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The box's system-exclusive frame: header, marker, command, nibbles, checksum, end byte.
inline constexpr std::array<std::uint8_t, 4> SYSEX_HEADER = {0xF0, 0x6F, 0x10, 0x02};
inline constexpr std::uint8_t SYSEX_REQUEST = 0x11;
inline constexpr std::uint8_t SYSEX_REPLY = 0x12;
inline constexpr std::uint8_t SYSEX_END = 0xF7;

enum SYSEX_CMD : std::uint8_t {
    CMD_RESTART = 0x00,
    CMD_GET_VERSION = 0x01,
    CMD_READ_FLASH = 0x02,
    CMD_WRITE_FLASH = 0x03,
    CMD_ERASE_FLASH = 0x04,
    CMD_VERIFY_OK = 0x09,
    CMD_READ_ANALOG = 0x0C,
    CMD_READ_MEMORY = 0x0D,
    CMD_WRITE_MEMORY = 0x0E,
};

// Frame positions shared by every message.
inline constexpr std::size_t SYSEX_MARKER_POS = 4;
inline constexpr std::size_t SYSEX_CMD_POS = 5;
inline constexpr std::size_t SYSEX_PARAM_POS = 6;
// Header, marker, command, checksum and end byte around the parameters.
inline constexpr std::size_t SYSEX_FRAME_OVERHEAD = 8;
// The shortest message the acceptance tests let through.
inline constexpr std::size_t SYSEX_MIN_REPLY = 7;

inline constexpr std::size_t MEMORY_BLOCK_SIZE = 32;
inline constexpr std::size_t FLASH_ROW_SIZE = 256;
// Both flash commands carry a fixed count; they are not the same.
inline constexpr std::uint8_t READ_FLASH_COUNT = 0x40;
inline constexpr std::uint8_t WRITE_FLASH_COUNT = 0x01;

// Lengths of the replies as the box sends them.
inline constexpr std::size_t VERSION_REPLY_LENGTH = 16;
inline constexpr std::size_t READ_FLASH_REPLY_LENGTH = 528;
inline constexpr std::size_t READ_ANALOG_REPLY_LENGTH = 14;
inline constexpr std::size_t READ_MEMORY_REPLY_LENGTH = 74;
inline constexpr std::size_t ECHO_REPLY_LENGTH = 8;

// The longest request and reply are 528 bytes; the receiving side keeps twice that.
inline constexpr std::size_t SYSEX_MAX_MESSAGE = 528;
inline constexpr std::size_t REPLY_BUFFER_SIZE = 1056;
