/*
 * Reads a process's memory figures from the Linux /proc files. Both readers share one parser of
 * /proc/PID/status, and the reset writes to the process's clear_refs file.
 */
#include "tests/support/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

namespace {

std::optional<std::size_t> StatusKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Only a line that begins with the field name and a colon counts; "VmRSS:   12345 kB"
        // gives 12345. An unreadable file or a missing field gives nothing.
        if (line.rfind(field + ":", 0) != 0)
            continue;
        std::istringstream value(line.substr(field.size() + 1));
        std::size_t kib = 0;
        if (value >> kib)
            return kib;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> ResidentKiB(pid_t pid) {
    return StatusKiB(pid, "VmRSS");
}

std::optional<std::size_t> PeakResidentKiB(pid_t pid) {
    return StatusKiB(pid, "VmHWM");
}

bool ResetPeakResident(pid_t pid) {
    std::ofstream clear("/proc/" + std::to_string(pid) + "/clear_refs");
    // Writing "5" to clear_refs resets the peak resident figure.
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace testsupport
