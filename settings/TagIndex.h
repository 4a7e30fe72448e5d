#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The settings reader's tag finder over one text: every "<name>" and "</name>" of the names it
// reads is found in a single pass, so that each later search is a binary search however often
// the reader looks into nested elements of a large or damaged text. The searches answer exactly
// what FindTag, GetIntTag and CountTags answer on a copy of the range's text.
class TagIndex {
public:
    struct Range {
        size_t begin = 0;
        size_t end = 0;
    };

    // text must outlive the index and be at most INT_MAX bytes long; names are made of letters,
    // digits and underscores.
    TagIndex(std::string_view text, std::initializer_list<std::string_view> names);

    Range Whole() const { return {0, m_text.size()}; }

    // Positions (start, result) are relative to range.begin, as in the range's own text.
    int FindTag(std::string_view name, int start, Range range, Range& value) const;
    int GetIntTag(Range range, int start, std::string_view name, int& value) const;
    // Counts no further than limit.
    int CountTags(Range range, std::string_view name, int limit) const;

private:
    struct Tags {
        std::string_view name;
        std::vector<uint32_t> opens;
        std::vector<uint32_t> closes;
    };

    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t IndexOf(std::string_view name) const;

    std::string_view m_text;
    std::vector<Tags> m_tags;
    std::vector<std::vector<size_t>> m_byLength; // indexes into m_tags by name length
    size_t m_longestName = 0;
};
