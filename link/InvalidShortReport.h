#pragma once

// Tells the user about an invalid short message from the box in a message box. Called on the
// MIDI callback thread: the box is posted to the user-interface thread, so the callback never
// waits. One box at a time: messages that come while a report is pending or shown are not
// reported again, so a flood shows one box, never a stack of them, and posts one call. A report
// that comes during a wait for the box or a firmware update is shown once that is over.
void ReportInvalidShortMessage();

// Called on the user-interface thread before reports can come (as the link opens): reports go
// to the application object of that moment, and stop once it goes away.
void PrepareInvalidShortReports();

inline constexpr const char* kInvalidShortMessageText = "Invalid short message received!\n";
