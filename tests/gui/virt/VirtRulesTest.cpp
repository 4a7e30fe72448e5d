/*
 * Tests the two pure helpers behind the page. VirtOperations gives the operation count for a
 * firmware version and each operation's name by list code. ApplyCcRowRules decides for one CC row
 * what is shown and enabled, and may adjust the row. It takes To CC# and the keep flag by
 * reference, so each case copies them and checks the values afterwards.
 */
#include "pages/VirtCcRowRules.h"
#include "pages/VirtOperations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct VersionCase {
    unsigned char major, minor;
    int count;
};

TEST(VirtOperations, CountFollowsFirmwareVersion) {
    // Versions up to 2.0 give six, 2.1 and 2.2 seven, 2.3 eight; 2.4, 2.9 and majors 3, 4 and 255
    // with minor 0 give nine.
    const VersionCase cases[] = {{0, 9, 6}, {1, 5, 6}, {2, 0, 6}, {2, 1, 7}, {2, 2, 7},  {2, 3, 8},
                                 {2, 4, 9}, {2, 9, 9}, {3, 0, 9}, {4, 0, 9}, {255, 0, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(VirtOperations::CountFor(c.major, c.minor), c.count) << int(c.major) << "." << int(c.minor);
}

// The name at a list index is the operation with that code, so a stored code selects its entry
// directly.
TEST(VirtOperations, ListIndexIsListCode) {
    EXPECT_EQ(std::string(VirtOperations::Name(0)), "UNMODIFIED");
    EXPECT_EQ(std::string(VirtOperations::Name(5)), "REMOVE");
    EXPECT_EQ(std::string(VirtOperations::Name(6)), "REMOVE RANGE");
    EXPECT_EQ(std::string(VirtOperations::Name(7)), "EXP TOE TOGGLE (To CC#)");
    EXPECT_EQ(std::string(VirtOperations::Name(8)), "CC#<val> TO PC<val>");
    EXPECT_EQ(std::string(VirtOperations::Name(9)), "");
}

struct RowCase {
    const char* what;
    int point, oper, fromCh, toCh, fromCC, toCC, keep;
    // details, copy and toCCShown tell whether the detail lists, the copy button and the To CC#
    // list are shown; toCCAfter and keepAfter are the adjusted values.
    bool details, copy, toCCShown, keepEnabled;
    int toCCAfter, keepAfter;
};

TEST(VirtCcRowRules, VisibilityEnablingAndAdjustments) {
    // For example, "remove range raised" lifts To CC# 10 to From CC# 20, after which nothing
    // differs and keep is cleared; an OFF row is never raised.
    const RowCase cases[] = {
        // what                     pt op fCh tCh fCC tCC kp  det    copy   toCC   keepEn tCC' kp'
        {"OFF row, values differ", 0, 0, 1, 2, 10, 11, 1, false, false, false, true, 11, 1},
        {"OFF row, nothing changes", 0, 0, 3, 3, 10, 10, 1, false, false, false, false, 10, 0},
        {"OFF row, CC to PC keeps", 0, 8, 3, 3, 10, 10, 1, false, false, false, true, 10, 1},
        {"OFF row, range not raised", 0, 6, 3, 3, 20, 10, 1, false, false, false, true, 10, 1},
        {"unmodified", 1, 0, 0, 0, 7, 8, 1, true, true, true, true, 8, 1},
        {"unmodified, equal", 2, 0, 0, 0, 7, 7, 1, true, true, true, false, 7, 0},
        {"channel differs only", 2, 4, 0, 5, 7, 7, 1, true, true, true, true, 7, 1},
        {"remove", 3, 5, 0, 0, 7, 9, 1, true, false, false, true, 9, 1},
        {"remove range raised", 4, 6, 0, 0, 20, 10, 1, true, false, true, false, 20, 0},
        {"remove range kept", 4, 6, 0, 0, 10, 20, 1, true, false, true, true, 20, 1},
        {"toe toggle", 5, 7, 0, 0, 10, 20, 1, true, false, true, true, 20, 1},
        {"CC to PC, equal", 6, 8, 9, 9, 10, 10, 1, true, true, false, true, 10, 1},
        {"stored code 12", 6, 12, 9, 9, 10, 10, 1, true, true, true, false, 10, 0},
        {"no point selected", -1, 5, 0, 0, 20, 10, 1, true, true, true, true, 10, 1},
        {"no operation selected", 1, -1, 0, 0, 20, 20, 1, true, true, true, false, 20, 0},
    };
    for (const auto& c : cases) {
        int toCC = c.toCC;
        int keep = c.keep;
        // A point or operation of -1 stands for a list with no selection; with point -1 every part
        // is shown and To CC# stays 10, even for operation 5.
        const VirtCcRowLook look = ApplyCcRowRules(c.point, c.oper, c.fromCh, c.toCh, c.fromCC, toCC, keep);
        EXPECT_EQ(look.detailsShown, c.details) << c.what;
        EXPECT_EQ(look.copyShown, c.copy) << c.what;
        EXPECT_EQ(look.toCCShown, c.toCCShown) << c.what;
        EXPECT_EQ(look.keepEnabled, c.keepEnabled) << c.what;
        EXPECT_EQ(toCC, c.toCCAfter) << c.what;
        EXPECT_EQ(keep, c.keepAfter) << c.what;
    }
}

} // namespace
