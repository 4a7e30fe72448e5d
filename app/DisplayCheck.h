#pragma once

// A one-line explanation when no display can be reached (no X or Wayland display and no Qt
// platform chosen), so the program says so instead of aborting in the window system; null when
// a display is there.
const char* MissingDisplayMessage();
