#pragma once

#include <string>

// Reads a text file line by line as the settings reader expects it: every line, CR LF or LF
// ended, comes back followed by CR LF, the last one too. False when the file cannot be opened
// or read to its end (text is then unchanged), is too large to index with an int, or is not a
// regular file (a pipe or a device is not read at all).
bool ReadTextFileLines(const std::string& path, std::string& text);
