#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with data without ever leaving a half-written file: the data goes
// to a new file in the same folder (named so that it fits the folder's name limit), is flushed to
// disk, then renamed over the target, which keeps the target's permissions and, where the caller
// may give them, its owner and group. On any failure the new file is removed, an existing target
// is left exactly as it was, and the answer is false. A symbolic link is written through to the
// last name of its chain, which is created when it does not exist; a chain that loops or is
// longer than the kernel follows is refused. An existing target that is not a regular file
// (folder, device, pipe) or that the caller may not write is refused, without waiting on it.
// A target the caller may write takes the data in place, and gets its old content back when that
// fails, where a new file cannot take its place: where the file has other names (hard links),
// which must all see the data; where the folder lets no new file take its place (no write
// permission, or a sticky folder and another user's file); and where the path is so near the
// system's limit that no other name fits beside it (a new file is then made under its own name,
// and removed again when the data does not fit).
// A write past a file size limit fails like a full disk only in a process that ignores SIGXFSZ,
// as the program does; otherwise the signal ends the process.
bool WriteFileSafely(const std::string& path, std::string_view data);
