#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// The choice of the MIDI input and output devices that lead to the box; ends with OK only when
// the box answered the version query, the link then open.
class CDlgConnect : public ui::Dialog {
public:
    CDlgConnect();
    ~CDlgConnect() override;

    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(int timerId) override;

    // A change of the platform's device list: both lists are rebuilt, last entries selected.
    void OnDeviceChange();
    void FillDeviceLists();

    int m_nIn = -1; // no selection until the lists are filled
    int m_nOut = -1;
    ui::ComboBox m_cbIn;
    ui::ComboBox m_cbOut;
    uint8_t m_blMajor = 0;
    uint8_t m_blMinor = 0;
    uint8_t m_fwMajor = 0;
    uint8_t m_fwMinor = 0;

    // How often the device list is checked for changes while the dialog is open; tests shorten it.
    static int s_devicePollMilliseconds;
    static constexpr int kDevicePollTimer = 1;

private:
    struct DeviceNames {
        std::vector<std::string> in;
        std::vector<std::string> out;
        bool operator==(const DeviceNames&) const = default;
    };
    static DeviceNames ListDevices();
    // A device-layer failure: its text to the user, the link closed so nothing counts as connected.
    void ReportDeviceError(const std::exception& error);

    DeviceNames m_listed;
};
