/*
 * Searches settings text for exact "<name>" and "</name>" strings with memmem, a GNU extension,
 * and never parses XML. FindTag locates the first opening tag at or after start, then the first
 * closing tag after it, and trims CR, LF and spaces from the content between them. GetIntTag
 * passes that content to ParseIntValue, which converts it like atoi but saturates instead of
 * overflowing; CountTags counts opening tags only.
 */
#include "settings/TagFinder.h"

#include <climits>
#include <cstring>

namespace {

bool IsTrimmed(char ch) {
    return ch == '\r' || ch == '\n' || ch == ' ';
}

// Space plus the characters from tab to carriage return, the set isspace accepts in the C locale;
// trimming above, by contrast, leaves tabs in place.
bool IsAtoiSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// glibc's memmem is a linear-time two-way search; std::string::find stops at every first character.
size_t Find(const std::string& text, const std::string& pattern, size_t from) {
    if (from > text.size())
        return std::string::npos;
    const void* hit = memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
    return hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : std::string::npos;
}

} // namespace

int FindTag(const std::string& name, int start, const std::string& text, std::string& value) {
    value.clear();
    if (start < 0 || static_cast<size_t>(start) > text.size())
        return -1;
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    const size_t openPos = Find(text, open, static_cast<size_t>(start));
    if (openPos == std::string::npos)
        return -1;
    // The check on closePos keeps the int result in range.
    const size_t closePos = Find(text, close, openPos);
    if (closePos == std::string::npos || closePos > INT_MAX)
        return -1;
    size_t first = openPos + open.size();
    size_t last = closePos;
    while (first < last && IsTrimmed(text[first]))
        ++first;
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    if (first < last)
        value.assign(text, first, last - first);
    return static_cast<int>(closePos);
}

int GetIntTag(const std::string& text, int start, const std::string& name, int& value) {
    std::string content;
    const int result = FindTag(name, start, text, content);
    value = ParseIntValue(content);
    return result;
}

int CountTags(const std::string& text, const std::string& name) {
    const std::string open = "<" + name + ">";
    int count = 0;
    // Restarting one byte past each hit counts every occurrence; the count stops at INT_MAX.
    for (size_t pos = Find(text, open, 0); pos != std::string::npos && count < INT_MAX;
         pos = Find(text, open, pos + 1))
        ++count;
    return count;
}

int ParseIntValue(std::string_view value) {
    size_t i = 0;
    while (i < value.size() && IsAtoiSpace(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    long long magnitude = 0;
    // Stops at the first non-digit: "  -12abc" gives -12, and "abc" gives 0.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        // Capping at INT_MAX + 1 lets "-99999999999" negate to INT_MIN exactly, while the positive
        // case is clamped to INT_MAX below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1; // saturated; later digits cannot lower it
    }
    if (negative)
        return static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}
