#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// A firmware file to try the update with on the simulator: an Intel HEX file of the box's chip
// whose code starts right above the bootloader and fills two erase pages, each instruction's
// fourth (phantom) byte 0, as the chip's tools write them. Its name must contain "3.00" for the
// firmware page to offer it from the program's folder.
struct SimFirmwareFile {
    static constexpr std::uint32_t kFirstByte = 0x2800; // image byte of program address 0x1400
    static constexpr std::size_t kBytes = 4096;

    // Image byte `index` (kFirstByte <= index < kFirstByte + kBytes) as the file holds it.
    static std::uint8_t ByteAt(std::uint32_t index);
    // The whole file, CR LF line ends, ending with the end record.
    static std::string HexText();
};

} // namespace sim
