/*
 * Ids of the connect dialog and of its MIDI in and out lists.
 */
#pragma once

namespace res::connect {

constexpr int IDD_CONNECT = 137;

constexpr int IDC_MIDI_IN = 1001;
constexpr int IDC_MIDI_OUT = 1002;

} // namespace res::connect
