#include "pages/HeelCalibration.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct HeelCase {
    std::uint16_t heel;
    std::uint16_t reference;
    std::optional<int> index;
};

void PrintTo(const HeelCase& c, std::ostream* out) {
    *out << "heel " << c.heel << ", reference " << c.reference;
}

class HeelCalibrationTest : public testing::TestWithParam<HeelCase> {};

TEST_P(HeelCalibrationTest, MapsReadingsToHeelListIndex) {
    const HeelCase c = GetParam();
    EXPECT_EQ(HeelCalibIndexFromReadings(c.heel, c.reference), c.index);
}

INSTANTIATE_TEST_SUITE_P(Readings, HeelCalibrationTest,
                         testing::Values(
                             // divisor 400000 >> 7 = 3125, d = 32: shown as -32
                             HeelCase{1000, 4000, 32},
                             // heel at the bottom: no offset
                             HeelCase{0, 2, 64}, HeelCase{0, 4000, 64},
                             // d = 64 exactly reaches the lowest entry
                             HeelCase{2000, 4000, 0},
                             // d >= 128 is clamped to 127 and the index to 0
                             HeelCase{4000, 4000, 0}, HeelCase{65534, 65534, 0},
                             // the smallest usable reference: d = 100, index clamped to 0
                             HeelCase{1, 2, 0},
                             // truncating division: 1280 * 100 / (10000 * 100 >> 7 = 7812) = 16
                             HeelCase{1280, 10000, 48},
                             // failed reads
                             HeelCase{0xFFFF, 4000, std::nullopt}, HeelCase{1000, 0xFFFF, std::nullopt},
                             // a reference that makes the divisor zero
                             HeelCase{0, 0, std::nullopt}, HeelCase{0, 1, std::nullopt},
                             HeelCase{500, 1, std::nullopt}),
                         [](const testing::TestParamInfo<HeelCase>& info) {
                             return "Heel" + std::to_string(info.param.heel) + "Reference" +
                                    std::to_string(info.param.reference);
                         });

} // namespace
