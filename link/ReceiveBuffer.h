#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

// The last complete system-exclusive message received; empty when nothing arrived since it was
// last emptied. Every access, from either thread, holds g_rxBusy.
extern std::mutex g_rxBusy;
extern std::vector<std::uint8_t> g_rxBuffer;
