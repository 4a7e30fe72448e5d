#pragma once

#include <cstdint>

// The controller-number translation operation has two codes: the list code of the translations
// page and the settings file (0..8), and the 4-bit code stored in the image.
namespace ccx_oper {

// List codes 6, 7 and 8 are stored as 8, 9 and 10; any other int keeps its low four bits.
constexpr uint8_t ListToStored(int listCode) {
    switch (listCode) {
    case 6:
        return 8;
    case 7:
        return 9;
    case 8:
        return 10;
    default:
        return static_cast<uint8_t>(listCode & 0x0F);
    }
}

// Stored codes 8, 9 and 10 answer list codes 6, 7 and 8; every other code answers itself.
constexpr int StoredToList(uint8_t storedCode) {
    switch (storedCode & 0x0F) {
    case 8:
        return 6;
    case 9:
        return 7;
    case 10:
        return 8;
    default:
        return storedCode & 0x0F;
    }
}

} // namespace ccx_oper
