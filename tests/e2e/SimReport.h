#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// What zerb20-sim printed when it ended (--report-requests, --report-memory).
struct SimReport {
    std::optional<std::size_t> requests; // well-formed requests received
    std::optional<std::size_t> repeated; // of them, equal to the one before: sent again
    std::vector<std::string> again;      // each of those: "INDEX HEX", its first bytes
    std::optional<std::array<std::uint8_t, 256>> memory;
};

SimReport ParseSimReport(const std::vector<std::string>& lines);

} // namespace e2e
