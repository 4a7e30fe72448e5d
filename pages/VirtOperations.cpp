/*
 * Gives the text of each controller-number operation by list code, and counts how many operations
 * a firmware version offers.
 */
#include "pages/VirtOperations.h"

namespace VirtOperations {

namespace {
constexpr const char* kNames[kMaxCount] = {
    "UNMODIFIED",          "EXP LIN-LOG", "EXP LOG-LIN",  "EXP REVERSE",
    "SW TOGGLE",           "REMOVE",      "REMOVE RANGE", "EXP TOE TOGGLE (To CC#)",
    "CC#<val> TO PC<val>",
};

bool AtLeast(unsigned char major, unsigned char minor, unsigned char wantMinor) {
    // Any major above 2 qualifies, major 2 needs minor at least wantMinor, and a major below 2
    // never does.
    return major > 2 || (major == 2 && minor >= wantMinor);
}
} // namespace

const char* Name(int code) {
    return code >= 0 && code < kMaxCount ? kNames[code] : "";
}

int CountFor(unsigned char major, unsigned char minor) {
    // Example: firmware 1.x or 2.0 gives 6, 2.3 gives 8, and 2.4 or 3.0 gives 9.
    int count = 6;
    if (AtLeast(major, minor, 1))
        ++count; // REMOVE RANGE
    if (AtLeast(major, minor, 3))
        ++count; // EXP TOE TOGGLE
    if (AtLeast(major, minor, 4))
        ++count; // CC# TO PC
    return count;
}

} // namespace VirtOperations
