#pragma once

#include <string>

// Opens path (open(2) flags: O_RDONLY, O_WRONLY or O_RDWR, no O_CREAT) only when it names a
// regular file, following links. A pipe, a device or a folder answers -1 without being waited on
// or read: opening a pipe for reading would wait for a writer, and a device may never end.
// The descriptor is close-on-exec; -1 also when the file cannot be opened.
int OpenRegularFile(const std::string& path, int accessMode);
