#pragma once

#include <cstddef>
#include <optional>
#include <sys/types.h>

namespace testsupport {

// A process's resident memory as /proc/PID/status tells it, in KiB; nothing once it has gone.
std::optional<std::size_t> ResidentKiB(pid_t pid);
// Its peak resident memory (VmHWM) since it started or since ResetPeakResident.
std::optional<std::size_t> PeakResidentKiB(pid_t pid);
// Starts the peak over from the memory the process holds now (/proc/PID/clear_refs); false when
// the system does not let us.
bool ResetPeakResident(pid_t pid);

} // namespace testsupport
