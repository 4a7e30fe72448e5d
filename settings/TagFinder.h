#pragma once

#include <string>
#include <string_view>

// The plain tag finder that reads settings files: exact "<name>" and "</name>" strings, no XML
// parser. Positions are 0-based indexes into text.

// Finds the first element `name` that opens at or after `start`; `value` gets its content with
// CR, LF and spaces trimmed from both ends. Answers the position of the closing tag, or -1 (and
// an empty value) when start is out of range or either tag is missing.
int FindTag(const std::string& name, int start, const std::string& text, std::string& value);

// FindTag, then the value converted like atoi (0 when empty or not a number).
int GetIntTag(const std::string& text, int start, const std::string& name, int& value);

// How often "<name>" occurs in text.
int CountTags(const std::string& text, const std::string& name);

// atoi without its undefined overflow: leading white space, optional sign, digits up to the
// first non-digit; out-of-range values saturate.
int ParseIntValue(std::string_view value);
