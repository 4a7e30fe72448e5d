#pragma once

// The temporary file of the save under way, kept where a signal handler may reach it: a program
// that must end at once in the middle of a save removes it, so no half-written file stays beside
// the one the user saved. One save at a time is kept; a second one running meanwhile is not.

// Before the file is created: the name that it will have.
void RememberTemporaryFile(const char* path) noexcept;
// Once the file is renamed into place or removed (or was never made).
void ForgetTemporaryFile() noexcept;
// Removes the file remembered, if any, and forgets it. Async-signal-safe.
void RemoveTemporaryFileNow() noexcept;
