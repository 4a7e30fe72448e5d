#pragma once

#include "midi/AutoResetEvent.h"
#include "midi/CMIDIHeaderQueue.h"
#include "platform/midi/MidiTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace midi {

// A MIDI output device that sends byte buffers as long messages. Every operation runs on the
// user-interface thread.
class CMIDIOutDevice {
public:
    enum State : std::int32_t { CLOSED = 0, OPENED = 1 };

    CMIDIOutDevice();
    ~CMIDIOutDevice();
    CMIDIOutDevice(const CMIDIOutDevice&) = delete;
    CMIDIOutDevice& operator=(const CMIDIOutDevice&) = delete;

    static std::uint32_t GetNumDevs();
    static void GetDevCaps(std::uint32_t deviceId, platform::midi::DeviceCaps& caps);

    void Open(std::uint32_t deviceId);
    void Close();
    // Sends `length` bytes as one long message and returns at once. The bytes are not copied:
    // they must stay valid and unchanged until the message is done or the device is closed.
    // A closed device sends nothing and raises nothing.
    void SendMsg(const unsigned char* msg, std::uint32_t length);

    State GetState() const { return static_cast<State>(m_State.load()); }

private:
    static void MidiOutProc(platform::midi::OutHandle hMidiOut, platform::midi::OutputEvent msg,
                            void* instance, std::uintptr_t param1, std::uintptr_t param2);
    static unsigned HeaderReleaseProc(CMIDIOutDevice* device);

    platform::midi::OutHandle m_hMidiOut = platform::midi::OutHandle::None;
    std::unique_ptr<AutoResetEvent> m_hEvent;
    std::unique_ptr<std::thread> m_pThread;
    CMIDIHeaderQueue m_HeaderQueue;
    std::atomic<std::int32_t> m_State{CLOSED};
};

} // namespace midi
