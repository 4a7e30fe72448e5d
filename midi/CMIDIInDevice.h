#pragma once

#include "midi/AutoResetEvent.h"
#include "midi/CMIDIHeaderQueue.h"
#include "midi/CMIDIReceiver.h"
#include "platform/midi/MidiTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace midi {

// A MIDI input device. Every operation runs on the user-interface thread; the receiver is
// called on the MIDI service's callback thread.
class CMIDIInDevice {
public:
    enum State : std::int32_t { CLOSED = 0, OPENED = 1, RECORDING = 2 };

    CMIDIInDevice();
    ~CMIDIInDevice();
    CMIDIInDevice(const CMIDIInDevice&) = delete;
    CMIDIInDevice& operator=(const CMIDIInDevice&) = delete;

    static std::uint32_t GetNumDevs();
    static void GetDevCaps(std::uint32_t deviceId, platform::midi::DeviceCaps& caps);

    // Called while CLOSED; the receiver must stay valid until Close has returned.
    void SetReceiver(CMIDIReceiver& receiver);
    void Open(std::uint32_t deviceId);
    void Close();
    void AddSysExBuffer();
    void StartRecording();
    void StopRecording();
    void ReleaseBuffers();
    // System-exclusive buffers added and not yet returned by the service: those that can still
    // take a message.
    std::size_t GetQueuedSysExBuffers() const;

    State GetState() const { return static_cast<State>(m_State.load()); }

private:
    static void MidiInProc(platform::midi::InHandle hMidiIn, platform::midi::InputEvent msg, void* instance,
                           std::uintptr_t param1, std::uintptr_t param2);
    static unsigned HeaderReleaseProc(CMIDIInDevice* device);
    void EndWorker();

    platform::midi::InHandle m_hMidiIn = platform::midi::InHandle::None;
    std::unique_ptr<AutoResetEvent> m_hEvent;
    std::unique_ptr<std::thread> m_pThread;
    std::atomic<CMIDIReceiver*> m_pReceiver{nullptr};
    CMIDIHeaderQueue m_HeaderQueue;
    std::atomic<std::int32_t> m_State{CLOSED};
};

} // namespace midi
