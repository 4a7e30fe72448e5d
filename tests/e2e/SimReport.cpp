/*
 * Turns the simulator's end-of-run lines into a SimReport by each line's first word; lines with
 * any other first word, or malformed ones, leave the fields they would set unchanged.
 */
#include "tests/e2e/SimReport.h"

#include <sstream>

namespace e2e {

SimReport ParseSimReport(const std::vector<std::string>& lines) {
    SimReport report;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "requests") {
            std::size_t requests = 0;
            std::size_t repeated = 0;
            if (words >> requests >> word >> repeated && word == "repeated") {
                report.requests = requests;
                report.repeated = repeated;
            }
        } else if (word == "again") {
            // 6 skips "again " and keeps the rest of the line.
            report.again.push_back(line.substr(6));
        } else if (word == "memory") {
            std::string hex;
            words >> hex;
            std::array<std::uint8_t, 256> memory{};
            // Two hex digits per byte, so exactly 512 characters; a line of any other length is
            // skipped.
            if (hex.size() != 2 * memory.size())
                continue;
            for (std::size_t i = 0; i < memory.size(); ++i)
                memory[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
            report.memory = memory;
        }
    }
    return report;
}

} // namespace e2e
