/*
 * Lets the user pick MIDI input and output devices by name, keeping both lists current by polling,
 * and on OK opens the link and asks the box for its version. FillDeviceLists remembers the names
 * it showed in m_listed; OnTimer lists the devices again each poll period and refills only when
 * that snapshot differs. A failure to list or open shows its text and closes g_communicator. The
 * version bytes reach theApp only after the box answered.
 */
#include "app/CDlgConnect.h"

#include "appstate/CZERB20App.h"
#include "link/CMIDICommunicator.h"
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "res/ConnectDialogTemplate.h"

using namespace res::connect;

// Default poll period in milliseconds, one check per second.
int CDlgConnect::s_devicePollMilliseconds = 1000;

CDlgConnect::CDlgConnect() : ui::Dialog(res::ConnectDialogTemplate()) {}

CDlgConnect::~CDlgConnect() = default;

void CDlgConnect::DoDataExchange(ui::DataExchange& dx) {
    dx.CBIndex(IDC_MIDI_IN, m_nIn);
    dx.CBIndex(IDC_MIDI_OUT, m_nOut);
    dx.Control(IDC_MIDI_IN, m_cbIn);
    dx.Control(IDC_MIDI_OUT, m_cbOut);
}

bool CDlgConnect::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    FillDeviceLists();
    // The platform sends no device-change message here: the list is watched instead.
    SetTimer(kDevicePollTimer, s_devicePollMilliseconds);
    return true;
}

CDlgConnect::DeviceNames CDlgConnect::ListDevices() {
    DeviceNames names;
    platform::midi::DeviceCaps caps;
    const uint32_t inputs = midi::CMIDIInDevice::GetNumDevs();
    for (uint32_t id = 0; id < inputs; ++id) {
        midi::CMIDIInDevice::GetDevCaps(id, caps);
        names.in.push_back(caps.name);
    }
    const uint32_t outputs = midi::CMIDIOutDevice::GetNumDevs();
    for (uint32_t id = 0; id < outputs; ++id) {
        midi::CMIDIOutDevice::GetDevCaps(id, caps);
        names.out.push_back(caps.name);
    }
    return names;
}

void CDlgConnect::FillDeviceLists() {
    m_cbIn.ResetContent();
    m_cbOut.ResetContent();
    try {
        // On failure m_listed is emptied, so a later successful listing with any device differs
        // from it and refills the lists.
        m_listed = ListDevices();
    } catch (const std::exception& error) {
        m_listed = {};
        ReportDeviceError(error);
        return;
    }
    for (const std::string& name : m_listed.in)
        m_cbIn.AddString(QString::fromStdString(name));
    // The last entry is preselected; with three inputs, index 2.
    if (m_cbIn.GetCount() > 0)
        m_cbIn.SetCurSel(m_cbIn.GetCount() - 1);
    for (const std::string& name : m_listed.out)
        m_cbOut.AddString(QString::fromStdString(name));
    if (m_cbOut.GetCount() > 0)
        m_cbOut.SetCurSel(m_cbOut.GetCount() - 1);
}

void CDlgConnect::OnTimer(int timerId) {
    if (timerId != kDevicePollTimer)
        return;
    DeviceNames now;
    try {
        now = ListDevices();
    } catch (const std::exception&) {
        return; // a listing that fails now is reported when the lists are filled
    }
    // Equal name lists in the same order mean nothing changed; a rename or a reorder also refills.
    if (!(now == m_listed))
        OnDeviceChange();
}

void CDlgConnect::OnDeviceChange() {
    FillDeviceLists();
}

void CDlgConnect::ReportDeviceError(const std::exception& error) {
    ui::messageBox(QString::fromLocal8Bit(error.what()));
    try {
        g_communicator.Close();
    } catch (const std::exception&) {
        // Closing what failed to open may fail as well; the link is closed all the same.
    }
}

// Selections are read from the combo boxes; -1 means none, as when a list is empty.
void CDlgConnect::OnOK() {
    UpdateData(true);
    const int in = m_cbIn.GetCurSel();
    const int out = m_cbOut.GetCurSel();
    if (in < 0) {
        ui::messageBox(QStringLiteral("Error: Invalid MIDI IN device selected"));
        return;
    }
    if (out < 0) {
        ui::messageBox(QStringLiteral("Error: Invalid MIDI OUT device selected"));
        return;
    }
    try {
        // Combo positions serve as device ids because the lists were filled in id order.
        g_communicator.Open(static_cast<uint32_t>(in), static_cast<uint32_t>(out));
        if (!g_communicator.GetVersion(m_blMajor, m_blMinor, m_fwMajor, m_fwMinor)) {
            ui::messageBox(
                QStringLiteral("Error: Could not talk to the ZERB-20. Please check the connection."));
            // No answer: the link is closed so it does not stay open without a box.
            g_communicator.Close();
            return;
        }
    } catch (const std::exception& error) {
        ReportDeviceError(error);
        return;
    }
    theApp.m_fwMajor = m_fwMajor;
    theApp.m_fwMinor = m_fwMinor;
    theApp.m_blMajor = m_blMajor;
    theApp.m_blMinor = m_blMinor;
    ui::Dialog::OnOK();
}
