#pragma once

#include <cstdint>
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

// What a list gives a record that is saved as a whole: its selection, or the stored value when
// the list has no selection because that value has no entry. Saving the -1 of an empty selection
// would rewrite a setting the user never touched (a 5 ms send delay became 31, controller 200
// became 255).
constexpr int SelectionOr(int selection, int stored) {
    return selection < 0 ? stored : selection;
}

// Saves a page's value into its settings field only when the user changed it: `shown` is the
// control's value (-1 for a list without a selection), `loaded` what loading the field shows in
// that control (a list: the stored value; a check box: ui::checkStateOf the stored flag). Anything
// else leaves the field's bytes alone, since passing a stored value back through its byte-wide
// setter is no no-op: an ExprCC of 394 came back as 138, and a layout-1 MergeFlag of 7, shown
// clear, came back as 0.
template <class Store> void StoreChanged(int shown, int loaded, Store&& store) {
    if (shown >= 0 && shown != loaded)
        store(static_cast<std::uint8_t>(shown));
}
