#pragma once

#include <cstdint>

namespace e2e {

// Reads the first `rows` flash rows above the bootloader from the box over g_communicator (which
// must be open on a box in its bootloader) and expects each byte to be the image's byte at its
// address. Fails fatally at the first row that cannot be read or differs.
void ExpectFlashRowsHold(std::uint32_t rows, std::uint8_t (*imageByte)(std::uint32_t));

} // namespace e2e
