/*
 * Checks ShapeReply for each shape name against events written out byte by byte for one eight-byte
 * reply. It also checks that a non-SysEx message passes unchanged and that unlisted names are
 * refused.
 */
#include "tests/sim/ReplyShape.h"

#include "tests/sim/ForeignMessages.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A reply to a memory write: F0 6F 10 02 12 0E 72 F7.
const Bytes kReply{0xF0, 0x6F, 0x10, 0x02, 0x12, 0x0E, 0x72, 0xF7};

struct ShapeCase {
    const char* name;
    std::vector<Bytes> events;
};

// There is one case for each of the seven names. The cut and insert points follow from half = 8 /
// 2 = 4.
const ShapeCase kShapeCases[] = {
    {"whole", {kReply}},
    {"split", {{0xF0, 0x6F, 0x10, 0x02}, {0x12, 0x0E, 0x72, 0xF7}}},
    {"clock-inside", {{0xF0, 0x6F, 0x10, 0x02, 0xF8, 0x12, 0x0E, 0x72, 0xF7}}},
    {"sensing-inside", {{0xF0, 0x6F, 0x10, 0x02, 0xFE, 0x12, 0x0E, 0x72, 0xF7}}},
    {"split-sensing", {{0xF0, 0x6F, 0x10, 0x02}, {0xFE}, {0x12, 0x0E, 0x72, 0xF7}}},
    {"foreign-before", {Bytes(kIdentityReply.begin(), kIdentityReply.end()), kReply}},
    {"cut-before", {{0xF0, 0x43, 0x10, 0x4C, 0x00}, kReply}},
};

class ReplyShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ReplyShapes, CarryTheReplyInTheseEvents) {
    const std::optional<ReplyShape> shape = ReplyShapeNamed(GetParam().name);
    ASSERT_TRUE(shape);
    EXPECT_EQ(ShapeReply(*shape, kReply), GetParam().events);
}

// The broken short message of the invalid-short fault is no reply: it goes as it is.
TEST_P(ReplyShapes, LeaveWhatIsNoSysExAsItIs) {
    // This message does not start with F0, so every shape must return it as a single unchanged
    // event.
    const Bytes brokenNoteOn{0x90, 0x40};
    EXPECT_EQ(ShapeReply(*ReplyShapeNamed(GetParam().name), brokenNoteOn), std::vector<Bytes>{brokenNoteOn});
}

// Test names may hold only letters, digits and underscores, so hyphens are dropped: "clock-inside"
// becomes "clockinside".
INSTANTIATE_TEST_SUITE_P(Names, ReplyShapes, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

TEST(ReplyShapeNames, UnknownIsRefused) {
    EXPECT_FALSE(ReplyShapeNamed("sideways"));
    EXPECT_FALSE(ReplyShapeNamed(""));
}

} // namespace
} // namespace sim
