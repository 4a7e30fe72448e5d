#pragma once

class EEBASE;

// Writes the whole settings image to the box under the progress window; true when the box confirmed
// every block. A failure of any kind is told to the user with how many blocks the box confirmed,
// since the box may now hold a mix of old and new settings; a device-layer error adds its own text.
bool WriteSettingsToBox(EEBASE& settings);
