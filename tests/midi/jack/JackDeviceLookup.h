#pragma once

#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "platform/midi/MidiTypes.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace miditest {

enum class DeviceSide { Input, Output };

// Our input or output device's id for the port listed under this name, as the list stands now.
inline std::optional<std::uint32_t> FindDeviceNow(DeviceSide side, const std::string& name) {
    const bool input = side == DeviceSide::Input;
    const std::uint32_t count = input ? midi::CMIDIInDevice::GetNumDevs() : midi::CMIDIOutDevice::GetNumDevs();
    for (std::uint32_t id = 0; id < count; ++id) {
        platform::midi::DeviceCaps caps;
        if (input)
            midi::CMIDIInDevice::GetDevCaps(id, caps);
        else
            midi::CMIDIOutDevice::GetDevCaps(id, caps);
        if (caps.name == name)
            return id;
    }
    return std::nullopt;
}

// The same, the list asked again for up to `patience`: a loaded JACK server can be slow to list a
// port that another process has just made.
inline std::optional<std::uint32_t> FindDevice(DeviceSide side, const std::string& name,
                                               std::chrono::milliseconds patience = std::chrono::seconds(3)) {
    constexpr std::chrono::milliseconds kBetweenLooks{100};
    for (auto waited = std::chrono::milliseconds(0); waited < patience; waited += kBetweenLooks) {
        if (const auto id = FindDeviceNow(side, name))
            return id;
        std::this_thread::sleep_for(kBetweenLooks);
    }
    return std::nullopt;
}

} // namespace miditest
