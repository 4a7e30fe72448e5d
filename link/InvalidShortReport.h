#pragma once

// Tells the user about an invalid short message from the box. Called on the MIDI callback
// thread: the message box is posted to the user-interface thread, so the callback never waits.
void ReportInvalidShortMessage();

inline constexpr const char* kInvalidShortMessageText = "Invalid short message received!\n";
