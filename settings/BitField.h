#pragma once

#include <cstdint>

namespace settings_bits {

// A field of `width` bits starting at bit `shift` of one image byte.
constexpr uint8_t FieldMask(int shift, int width) {
    return static_cast<uint8_t>(((1u << width) - 1u) << shift);
}

constexpr uint8_t GetField(uint8_t byte, int shift, int width) {
    return static_cast<uint8_t>((byte & FieldMask(shift, width)) >> shift);
}

// Replaces only the field's bits with the low bits of value; every other bit keeps its value.
constexpr void SetField(uint8_t& byte, int shift, int width, uint8_t value) {
    const auto shifted = static_cast<uint8_t>(value << shift);
    byte = static_cast<uint8_t>(byte ^ ((byte ^ shifted) & FieldMask(shift, width)));
}

} // namespace settings_bits
