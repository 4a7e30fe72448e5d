#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace e2e {

// Words of an abort, an uncaught exception or a sanitizer's report in a program's output.
inline std::vector<std::string> AlarmingWords(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    std::vector<std::string> found;
    for (const char* word : {"terminate", "abort", "exception", "sanitizer"})
        if (text.find(word) != std::string::npos)
            found.push_back(word);
    return found;
}

} // namespace e2e
