/*
 * Indexes one text once so that later lookups are binary searches. The constructor keeps the
 * usable names, then scans the text a single time, recording the absolute position of every
 * opening and closing tag of those names; since the scan runs forward, each position list is
 * sorted. FindTag, GetIntTag and CountTags take a Range of absolute offsets but accept and answer
 * positions relative to range.begin.
 */
#include "settings/TagIndex.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "settings/TagFinder.h"

namespace {

bool IsTrimmed(char ch) {
    return ch == '\r' || ch == '\n' || ch == ' ';
}

bool IsNameCharacter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

} // namespace

TagIndex::TagIndex(std::string_view text, std::initializer_list<std::string_view> names) : m_text(text) {
    for (std::string_view name : names) {
        // An empty name, a repeat of an earlier name, or one with a character outside letters,
        // digits and underscore is skipped and never found.
        if (name.empty() || IndexOf(name) != kNone ||
            std::find_if_not(name.begin(), name.end(), IsNameCharacter) != name.end())
            continue;
        m_longestName = std::max(m_longestName, name.size());
        // Grown so that each name length indexes the outer vector directly.
        m_byLength.resize(m_longestName + 1);
        m_byLength[name.size()].push_back(m_tags.size());
        m_tags.push_back({name, {}, {}});
    }
    // Each '<' starts at most one tag: '<' or "</", name characters, '>'. Only up to the longest
    // name is looked at, so runs of '<' or endless names cost no more than other bytes.
    // A plain pass: a library search per '<' would cost a call for every byte of a run of them.
    const char* const bytes = text.data();
    const size_t size = text.size();
    for (size_t open = 0; open < size; ++open) {
        if (bytes[open] != '<')
            continue;
        const bool closing = open + 1 < size && bytes[open + 1] == '/';
        const size_t name = open + (closing ? 2 : 1);
        // Stopping at one byte past the longest name lets the scan reach the '>' that follows a
        // name of maximum length; any longer run of name characters ends at limit and is rejected.
        const size_t limit = std::min(size, name + m_longestName + 1);
        size_t end = name;
        while (end < limit && IsNameCharacter(bytes[end]))
            ++end;
        // Rejects an empty name, one longer than every indexed name, and one not ended by '>':
        // "<data >" is not a tag.
        if (end == name || end == limit || bytes[end] != '>')
            continue;
        const size_t index = IndexOf(text.substr(name, end - name));
        if (index != kNone)
            (closing ? m_tags[index].closes : m_tags[index].opens).push_back(static_cast<uint32_t>(open));
    }
}

size_t TagIndex::IndexOf(std::string_view name) const {
    if (name.size() >= m_byLength.size())
        return kNone;
    for (size_t index : m_byLength[name.size()])
        if (m_tags[index].name[0] == name[0] && m_tags[index].name == name)
            return index;
    return kNone;
}

int TagIndex::FindTag(std::string_view name, int start, Range range, Range& value) const {
    value = {range.begin, range.begin};
    const size_t index = IndexOf(name);
    // start may equal the range length; the search then finds nothing inside the range.
    if (index == kNone || start < 0 || static_cast<size_t>(start) > range.end - range.begin)
        return -1;
    const Tags* tags = &m_tags[index];
    const size_t openLength = name.size() + 2;
    const size_t closeLength = name.size() + 3;
    const auto open =
        std::lower_bound(tags->opens.begin(), tags->opens.end(), range.begin + static_cast<size_t>(start));
    // Both tags must lie wholly inside the range: "<" + name + ">" is name length + 2 bytes, "</"
    // + name + ">" is name length + 3.
    if (open == tags->opens.end() || *open + openLength > range.end)
        return -1;
    // The closing tag is the first one at or after the opening tag, as in the TagFinder.cpp
    // search.
    const auto close = std::lower_bound(tags->closes.begin(), tags->closes.end(), *open);
    if (close == tags->closes.end() || *close + closeLength > range.end)
        return -1;
    size_t first = *open + openLength;
    size_t last = std::max<size_t>(*close, first);
    while (first < last && IsTrimmed(m_text[first]))
        ++first;
    while (last > first && IsTrimmed(m_text[last - 1]))
        --last;
    value = {first, last};
    // Relative to range.begin, so the answer can be passed back directly as the start of a later
    // search.
    return static_cast<int>(*close - range.begin);
}

int TagIndex::GetIntTag(Range range, int start, std::string_view name, int& value) const {
    Range found;
    const int result = FindTag(name, start, range, found);
    // A failed search leaves an empty range, so the value becomes 0.
    value = ParseIntValue(m_text.substr(found.begin, found.end - found.begin));
    return result;
}

int TagIndex::CountTags(Range range, std::string_view name, int limit) const {
    const size_t index = IndexOf(name);
    const size_t openLength = name.size() + 2;
    if (index == kNone || range.end - range.begin < openLength)
        return 0;
    const std::vector<uint32_t>& opens = m_tags[index].opens;
    const auto first = std::lower_bound(opens.begin(), opens.end(), range.begin);
    // An opening tag counts only if it ends inside the range: in [100, 120) with "data" (6 bytes),
    // a tag at 114 counts and one at 115 does not.
    const auto last = std::upper_bound(first, opens.end(), range.end - openLength);
    return static_cast<int>(std::min<std::ptrdiff_t>(last - first, limit));
}
