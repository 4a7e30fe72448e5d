#include "midi/CMIDIOutDevice.h"

#include "midi/CMIDIOutHeader.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiService.h"

#include <system_error>

namespace midi {

using platform::midi::MidiResult;
using platform::midi::MidiService;

CMIDIOutDevice::CMIDIOutDevice() {
    MidiService::ensureBuilt(); // outlives this device, a static one too
    try {
        m_hEvent = std::make_unique<AutoResetEvent>();
    } catch (const std::exception&) {
        throw CMIDIOutEventFailure();
    }
}

CMIDIOutDevice::~CMIDIOutDevice() {
    try {
        Close();
    } catch (...) {
    }
}

std::uint32_t CMIDIOutDevice::GetNumDevs() {
    return MidiService::outputCount();
}

void CMIDIOutDevice::GetDevCaps(std::uint32_t deviceId, platform::midi::DeviceCaps& caps) {
    if (const MidiResult result = MidiService::outputCaps(deviceId, caps); result != MidiResult::Ok)
        throw CMIDIOutException(result);
}

void CMIDIOutDevice::Open(std::uint32_t deviceId) {
    Close();
    platform::midi::OutHandle handle = platform::midi::OutHandle::None;
    if (const MidiResult result = MidiService::openOutput(handle, deviceId, MidiOutProc, this);
        result != MidiResult::Ok)
        throw CMIDIOutException(result);
    m_hMidiOut = handle;
    m_State = OPENED;
    try {
        m_pThread = std::make_unique<std::thread>(HeaderReleaseProc, this);
    } catch (const std::system_error&) {
        m_State = CLOSED;
        MidiService::closeOutput(m_hMidiOut);
        throw CMIDIOutException(MidiResult::NoThread);
    }
}

// Messages still on their way are finished (or given up by the service when its port stalls)
// before their headers are released, so no header is freed while the service holds it and a
// last request sent just before closing still goes out.
void CMIDIOutDevice::Close() {
    if (m_State != OPENED)
        return;
    m_State = CLOSED;
    m_hEvent->Set();
    if (m_pThread) {
        m_pThread->join();
        m_pThread.reset();
    }
    MidiService::flushOutput(m_hMidiOut);
    m_HeaderQueue.RemoveAll();
    MidiService::closeOutput(m_hMidiOut);
}

void CMIDIOutDevice::SendMsg(const unsigned char* msg, std::uint32_t length) {
    if (m_State != OPENED)
        return;
    CMIDIOutHeader* header = nullptr;
    try {
        header = new CMIDIOutHeader(m_hMidiOut, msg, length);
    } catch (const std::bad_alloc&) {
        throw CMIDIOutMemFailure();
    }
    if (const MidiResult result = header->SendToOutput(); result != MidiResult::Ok) {
        delete header;
        throw CMIDIOutException(result);
    }
    try {
        m_HeaderQueue.Push(header);
    } catch (...) {
        delete header; // withdraws it from the service before freeing
        throw;
    }
    // The message may have been done before its header was queued: the worker woken by that
    // Done found nothing to release, so wake it again.
    m_hEvent->Set();
}

void CMIDIOutDevice::MidiOutProc(platform::midi::OutHandle, platform::midi::OutputEvent msg, void* instance,
                                 std::uintptr_t, std::uintptr_t) {
    if (msg == platform::midi::OutputEvent::Done)
        static_cast<CMIDIOutDevice*>(instance)->m_hEvent->Set();
}

unsigned CMIDIOutDevice::HeaderReleaseProc(CMIDIOutDevice* device) {
    while (device->m_State == OPENED) {
        device->m_hEvent->Wait();
        if (device->m_State != OPENED)
            return 0;
        while (device->m_HeaderQueue.PopFront()) {
        }
    }
    return 0;
}

} // namespace midi
