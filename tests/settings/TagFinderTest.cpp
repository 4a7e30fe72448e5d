#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "settings/TagFinder.h"

namespace {

struct FindCase {
    std::string text;
    std::string name;
    int start;
    int result;
    std::string value;
};

TEST(TagFinder, FindTag) {
    const FindCase cases[] = {
        {"<a>5</a>", "a", 0, 4, "5"},
        {"xx<a> \r\n 12 \r\n</a>", "a", 0, 14, "12"},
        {"<a>\t7 </a>", "a", 0, 6, "\t7"},             // TAB is not trimmed
        {"<a></a>", "a", 0, 3, ""},                    // present but empty
        {"<a>1</a><a>2</a>", "a", 4, 12, "2"},         // from the previous closing tag: the sibling
        {"<a>1</a>", "a", 1, -1, ""},                  // opens before start
        {"<a>1</a>", "a", -1, -1, ""},                 // a failed earlier search
        {"<a>1</a>", "a", 9, -1, ""},                  // beyond the text
        {"<a>1</a>", "a", 8, -1, ""},                  // at the end: nothing opens there
        {"<a>1", "a", 0, -1, ""},                      // no closing tag
        {"<A>1</A>", "a", 0, -1, ""},                  // case-sensitive
        {"<ab>1</ab><a>2</a>", "a", 0, 14, "2"},       // '>' belongs to the tag
        {"<a>1<b>2</b></a>", "a", 0, 12, "1<b>2</b>"}, // content is raw text
        {"<a>x</a>", "b", 0, -1, ""},
    };
    for (const FindCase& t : cases) {
        SCOPED_TRACE(t.text + " / " + t.name + " from " + std::to_string(t.start));
        std::string value = "stale";
        EXPECT_EQ(FindTag(t.name, t.start, t.text, value), t.result);
        EXPECT_EQ(value, t.value);
    }
}

TEST(TagFinder, ClosingTagIsSearchedFromTheOpeningTag) {
    std::string value;
    // A stray closing tag before the opening one does not end the element.
    EXPECT_EQ(FindTag("a", 0, "</a><a>3</a>", value), 8);
    EXPECT_EQ(value, "3");
}

TEST(TagFinder, GetIntTagConvertsLikeAtoi) {
    struct Case {
        std::string content;
        int value;
    };
    const Case cases[] = {
        {"42", 42},
        {"\t7", 7},
        {"7x", 7},
        {"x7", 0},
        {"", 0},
        {"-1", -1},
        {"+3", 3},
        {"300", 300},
        {"0012", 12},
        {"- 1", 0},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.content);
        int value = 12345;
        const std::string text = "<v>" + t.content + "</v>";
        EXPECT_EQ(GetIntTag(text, 0, "v", value), static_cast<int>(text.size()) - 4);
        EXPECT_EQ(value, t.value);
    }
    int value = 9;
    EXPECT_EQ(GetIntTag("nothing", 0, "v", value), -1);
    EXPECT_EQ(value, 0);
}

TEST(TagFinder, CountTags) {
    EXPECT_EQ(CountTags("<CONTROL><CONTROLS><CONTROL>", "CONTROL"), 2);
    EXPECT_EQ(CountTags("<SWITCHES><SWITCH></SWITCH>", "SWITCH"), 1);
    EXPECT_EQ(CountTags("", "a"), 0);
    EXPECT_EQ(CountTags("</a><a><a>", "a"), 2);
}

} // namespace
