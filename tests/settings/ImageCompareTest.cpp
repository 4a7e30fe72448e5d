/*
 * Checks the two settings-image comparisons byte by byte. Flipping one bit of an image filled with
 * 0x3C must make the images compare as different, unless that offset is one the layout ignores.
 * IsEqualImageV1 covers 242 bytes and ignores only the last. IsEqualImageV2 covers 254 bytes and
 * ignores eight offsets.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "settings/ImageCompare.h"

namespace {

// Changes one byte at a time and asks whether the comparison notices.
void ExpectCompared(int (*compare)(const uint8_t*, const uint8_t*), int size,
                    const std::vector<int>& ignored) {
    const std::vector<uint8_t> reference(static_cast<size_t>(size), 0x3C);
    for (int at = 0; at < size; ++at) {
        std::vector<uint8_t> current = reference;
        current[static_cast<size_t>(at)] ^= 0x01;
        const bool isIgnored = std::find(ignored.begin(), ignored.end(), at) != ignored.end();
        // Both argument orders are checked. 1 means equal, 0 means different.
        EXPECT_EQ(compare(current.data(), reference.data()), isIgnored ? 1 : 0) << "byte " << at;
        EXPECT_EQ(compare(reference.data(), current.data()), isIgnored ? 1 : 0) << "byte " << at;
    }
    EXPECT_EQ(compare(reference.data(), reference.data()), 1);
}

TEST(ImageCompare, LayoutOneComparesEveryByteButTheEndMarker) {
    ExpectCompared(IsEqualImageV1, 242, {241});
}

TEST(ImageCompare, LayoutTwoSkipsFilterPaddingEndMarkerAndSpareByte) {
    ExpectCompared(IsEqualImageV2, 254, {147, 163, 179, 195, 211, 227, 252, 253});
}

} // namespace
