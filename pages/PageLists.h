#pragma once

#include <string>
#include <vector>

// The texts of the settings pages' drop-down lists; a list's selection index is the stored value.

// "1" .. "16": MIDI channels, stored as 0..15.
std::vector<std::string> ChannelListTexts();

// "0 (Off)", "1" .. "127": controller numbers.
std::vector<std::string> ControllerListTexts();

// "-64" .. "64": heel calibration, stored as 0..128 (64 shows 0).
std::vector<std::string> HeelCalibListTexts();

// The four upper modes (ZerbMode 0..3).
const std::vector<std::string>& ZerbModeListTexts();

// The six pedal response curves (ExprCurve 0..5).
const std::vector<std::string>& CurveListTexts();
