#pragma once

#include <cstdint>

#include "settings/BitField.h"

// Three-digit decimal values (controller numbers, switch values) as the box stores them.
namespace settings_digits {

// Layout 1: one digit per byte, hundreds first.
constexpr void SetDigitBytes(uint8_t (&digits)[3], uint8_t value) {
    digits[0] = static_cast<uint8_t>((value / 100) % 10);
    digits[1] = static_cast<uint8_t>((value / 10) % 10);
    digits[2] = static_cast<uint8_t>(value % 10);
}

// The bytes are taken as they are, even when a damaged image holds non-digits.
constexpr int GetDigitBytes(const uint8_t (&digits)[3]) {
    return digits[0] * 100 + digits[1] * 10 + digits[2];
}

// Layout 2: tens and ones packed in one byte, hundreds in the low nibble of the next; that
// byte's high nibble belongs to nobody and is kept.
constexpr void SetPackedDecimal(uint8_t& tensOnes, uint8_t& hundredsByte, uint8_t value) {
    tensOnes = static_cast<uint8_t>(((value / 10) % 10) * 16 + value % 10);
    settings_bits::SetField(hundredsByte, 0, 4, static_cast<uint8_t>((value / 100) % 10));
}

constexpr int GetPackedDecimal(uint8_t tensOnes, uint8_t hundredsByte) {
    return settings_bits::GetField(hundredsByte, 0, 4) * 100 + settings_bits::GetField(tensOnes, 4, 4) * 10 +
           settings_bits::GetField(tensOnes, 0, 4);
}

} // namespace settings_digits
