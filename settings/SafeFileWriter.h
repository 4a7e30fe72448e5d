#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with data without ever leaving a half-written file: the data goes
// to a new file in the same folder, is flushed to disk, then renamed over the target. On any
// failure the new file is removed, an existing target is left exactly as it was, and the
// answer is false. A symbolic link is written through to its target; an existing target that
// is not a regular file (folder, device, pipe) or that the caller may not write is refused.
bool WriteFileSafely(const std::string& path, std::string_view data);
