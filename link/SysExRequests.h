/*
 * Declares the request makers; each returns a freshly built frame that the caller owns and sends.
 * Row and block take fixed-size spans, so a buffer of the wrong size is rejected at compile time
 * instead of being cut or padded.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The requests of the nine commands, each a whole frame ready to send.
std::vector<std::uint8_t> MakeRestartRequest();
std::vector<std::uint8_t> MakeGetVersionRequest();
std::vector<std::uint8_t> MakeReadFlashRequest(std::uint32_t address);
std::vector<std::uint8_t> MakeWriteFlashRequest(std::uint32_t address,
                                                std::span<const std::uint8_t, 256> row);
// The page count is sent as a single byte, so one erase covers at most 255 pages.
std::vector<std::uint8_t> MakeEraseFlashRequest(std::uint8_t pages, std::uint32_t address);
std::vector<std::uint8_t> MakeVerifyOkRequest();
std::vector<std::uint8_t> MakeReadAnalogRequest(std::uint8_t channel);
std::vector<std::uint8_t> MakeReadMemoryRequest(std::uint8_t offset);
std::vector<std::uint8_t> MakeWriteMemoryRequest(std::uint8_t offset,
                                                 std::span<const std::uint8_t, 32> block);
