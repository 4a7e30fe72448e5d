// The ON and OFF byte lists that the box sends for each footswitch with a built-in command.
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

namespace {

constexpr uint8_t kControlChange = 0xB0, kProgramChange = 0xC0;
constexpr uint8_t kStart = 0xFA, kContinue = 0xFB, kStop = 0xFC;

void SetList(EEBASE& settings, uint8_t c, uint8_t s, bool on, uint8_t count,
             std::initializer_list<uint8_t> bytes) {
    uint8_t k = 0;
    for (uint8_t byte : bytes) {
        if (on)
            settings.SetOnByte(c, s, k++, byte);
        else
            settings.SetOffByte(c, s, k++, byte);
    }
    if (on)
        settings.SetOnCount(c, s, count);
    else
        settings.SetOffCount(c, s, count);
}

// Commands 2 to 7 are built the same way in both layouts; answers false for any other command.
bool BuildProgramOrRealTime(EEBASE& settings, uint8_t c, uint8_t s, uint8_t mode, uint8_t channel,
                            uint8_t value) {
    switch (mode) {
    case 2:
    case 3:
    case 4:
        SetList(settings, c, s, true, 2, {static_cast<uint8_t>(kProgramChange + channel), value});
        break;
    case 5:
        SetList(settings, c, s, true, 1, {kStart});
        break;
    case 6:
        SetList(settings, c, s, true, 1, {kContinue});
        break;
    case 7:
        SetList(settings, c, s, true, 1, {kStop});
        break;
    default:
        return false;
    }
    settings.SetOffCount(c, s, 0);
    return true;
}

template <typename PerSwitch> void ForEachSwitch(EEBASE& settings, PerSwitch build) {
    settings.SetMarkers();
    for (uint8_t c = 0; c < 2; ++c) {
        for (uint8_t s = 0; s < 2; ++s) {
            const uint8_t mode = settings.GetFSOpMode(c, s);
            const auto value = static_cast<uint8_t>(settings.GetFSValue(c, s) & 0xFF);
            const auto channel = static_cast<uint8_t>(settings.GetExprChnl(c) & 0x0F);
            if (!BuildProgramOrRealTime(settings, c, s, mode, channel, value))
                build(c, s, mode, channel, value);
        }
    }
}

} // namespace

void EEPROM_DATA_V1::BuildSwitchMessages() {
    ForEachSwitch(*this, [this](uint8_t c, uint8_t s, uint8_t mode, uint8_t channel, uint8_t value) {
        if (mode > 1)
            return; // custom and unknown commands keep the lists the user entered
        const auto status = static_cast<uint8_t>(kControlChange + channel);
        if (value != 0) {
            SetList(*this, c, s, true, 3, {status, value, 0x7F});
            SetList(*this, c, s, false, 3, {status, value, 0x00});
        } else {
            // Switched off, but the value bytes stay ready for when a controller number is set.
            SetOnCount(c, s, 0);
            SetOnByte(c, s, 2, 0x7F);
            SetOffCount(c, s, 0);
            SetOffByte(c, s, 2, 0x00);
        }
    });
}

void EEPROM_DATA_V2::BuildSwitchMessages() {
    ForEachSwitch(*this, [this](uint8_t c, uint8_t s, uint8_t mode, uint8_t channel, uint8_t value) {
        const auto status = static_cast<uint8_t>(kControlChange + channel);
        if (mode == 0 || mode == 1) {
            // Byte 2 is the controller value the user chose for on and off; it is kept.
            if (value != 0) {
                SetList(*this, c, s, true, 3, {status, value});
                SetList(*this, c, s, false, 3, {status, value});
            } else {
                SetOnCount(c, s, 0);
                SetOffCount(c, s, 0);
            }
        } else if (mode == 10 || mode == 11) {
            if (value != 0)
                SetList(*this, c, s, true, 3, {status, value, GetFSRangeMin(c, s)});
            else
                SetOnCount(c, s, 0);
            SetOffCount(c, s, 0);
        }
    });
}
