#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Values travel as 4-bit nibbles, one per byte, least significant first.
void PackByte(std::vector<std::uint8_t>& out, std::uint8_t value);
void PackWord16(std::vector<std::uint8_t>& out, std::uint16_t value);
void PackAddress24(std::vector<std::uint8_t>& out, std::uint32_t address);
void PackBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes);

// Each reads at the given position of a nibble run; the caller has checked the length.
std::uint8_t UnpackByte(const std::uint8_t* nibbles);
std::uint16_t UnpackWord16(const std::uint8_t* nibbles);
std::uint32_t UnpackAddress24(const std::uint8_t* nibbles);
void UnpackBytes(const std::uint8_t* nibbles, std::span<std::uint8_t> bytes);
