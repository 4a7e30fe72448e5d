/*
 * Reports a missing display when none of three environment variables is set to a non-empty value.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace {

bool isSet(const char* name) {
    // An empty value, as in DISPLAY=, counts as unset.
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

const char* MissingDisplayMessage() {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return nullptr;
    return "zerb20: no display found (DISPLAY is not set). Start it from a desktop session, or from "
           "another computer's desktop over a forwarded X connection (ssh -X).";
}
