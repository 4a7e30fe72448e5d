/*
 * Drives one input port through the closed, opened and recording states. The service calls
 * MidiInProc on its own thread: short messages and errors go straight to the receiver, while
 * completed system-exclusive buffers are forwarded only while recording, and each one sets the
 * event. The worker thread started by StartRecording waits on that event and releases done headers
 * from the front of the queue, away from the callback thread. Stopping first clears the state,
 * then wakes and joins the worker, then resets input so that the service returns every buffer
 * before it is deleted.
 */
#include "midi/CMIDIInDevice.h"

#include "midi/CMIDIInHeader.h"
#include "midi/MIDIExceptions.h"
#include "platform/midi/MidiService.h"

#include <system_error>

namespace midi {

using platform::midi::InputEvent;
using platform::midi::MidiBuffer;
using platform::midi::MidiResult;
using platform::midi::MidiService;

CMIDIInDevice::CMIDIInDevice() {
    MidiService::ensureBuilt(); // outlives this device, a static one too
    try {
        m_hEvent = std::make_unique<AutoResetEvent>();
    } catch (const std::exception&) {
        throw CMIDIInEventFailure();
    }
}

// A destructor must not end the program: what fails here is swallowed. If input cannot be
// closed with buffers queued, it is reset first so that no buffer is left with the service.
CMIDIInDevice::~CMIDIInDevice() {
    try {
        Close();
    } catch (...) {
        try {
            MidiService::resetInput(m_hMidiIn);
            m_HeaderQueue.RemoveAll();
            MidiService::closeInput(m_hMidiIn);
        } catch (...) {
        }
    }
}

std::uint32_t CMIDIInDevice::GetNumDevs() {
    return MidiService::inputCount();
}

void CMIDIInDevice::GetDevCaps(std::uint32_t deviceId, platform::midi::DeviceCaps& caps) {
    if (const MidiResult result = MidiService::inputCaps(deviceId, caps); result != MidiResult::Ok)
        throw CMIDIInException(result);
}

void CMIDIInDevice::SetReceiver(CMIDIReceiver& receiver) {
    m_pReceiver = &receiver;
}

void CMIDIInDevice::Open(std::uint32_t deviceId) {
    // Opening an already open device closes it first; a failed open then leaves the device CLOSED
    // and throws.
    Close();
    platform::midi::InHandle handle = platform::midi::InHandle::None;
    if (const MidiResult result = MidiService::openInput(handle, deviceId, MidiInProc, this);
        result != MidiResult::Ok)
        throw CMIDIInException(result);
    m_hMidiIn = handle;
    m_State = OPENED;
}

void CMIDIInDevice::Close() {
    if (m_State == RECORDING)
        StopRecording();
    if (m_State == OPENED) {
        // A buffer queued by a start that then failed (say, on a vanished port) would make the
        // close fail for good and leave the link half-open: hand it back first.
        if (m_HeaderQueue.Size() != 0) {
            MidiService::resetInput(m_hMidiIn);
            m_HeaderQueue.RemoveAll();
        }
        if (const MidiResult result = MidiService::closeInput(m_hMidiIn); result != MidiResult::Ok)
            throw CMIDIInException(result);
        m_State = CLOSED;
    }
}

void CMIDIInDevice::AddSysExBuffer() {
    CMIDIInHeader* header = nullptr;
    try {
        header = new CMIDIInHeader(m_hMidiIn);
    } catch (const std::bad_alloc&) {
        throw CMIDIInMemFailure();
    }
    if (const MidiResult result = header->AddToInput(); result != MidiResult::Ok) {
        delete header;
        throw CMIDIInException(result);
    }
    try {
        m_HeaderQueue.Push(header);
    } catch (...) {
        delete header; // withdraws it from the service before freeing
        throw;
    }
}

void CMIDIInDevice::StartRecording() {
    if (m_State != OPENED)
        return;
    // The state must be RECORDING before the worker starts, because the worker's loop exits at
    // once in any other state.
    m_State = RECORDING;
    try {
        m_pThread = std::make_unique<std::thread>(HeaderReleaseProc, this);
    } catch (const std::system_error&) {
        m_State = OPENED;
        throw CMIDIInException(MidiResult::NoThread);
    }
    // On a failed start, the state goes back to OPENED before EndWorker, so the woken worker sees
    // it and returns.
    if (const MidiResult result = MidiService::startInput(m_hMidiIn); result != MidiResult::Ok) {
        m_State = OPENED;
        EndWorker();
        throw CMIDIInException(result);
    }
}

void CMIDIInDevice::StopRecording() {
    if (m_State != RECORDING)
        return;
    // The state changes before the worker is woken, so the worker exits instead of releasing. The
    // reset then returns every queued buffer, and RemoveAll deletes them all.
    m_State = OPENED;
    EndWorker();
    MidiService::resetInput(m_hMidiIn);
    m_HeaderQueue.RemoveAll();
}

void CMIDIInDevice::ReleaseBuffers() {
    m_HeaderQueue.RemoveAll();
}

std::size_t CMIDIInDevice::GetQueuedSysExBuffers() const {
    return m_HeaderQueue.CountNotDone();
}

// The state has already left RECORDING: wake the worker and wait for its end.
void CMIDIInDevice::EndWorker() {
    m_hEvent->Set();
    if (m_pThread) {
        m_pThread->join();
        m_pThread.reset();
    }
}

void CMIDIInDevice::MidiInProc(platform::midi::InHandle, InputEvent msg, void* instance,
                               std::uintptr_t param1, std::uintptr_t param2) {
    auto* device = static_cast<CMIDIInDevice*>(instance);
    // Read once per callback. With no receiver, every event is dropped, including the signal that
    // would wake the worker.
    CMIDIReceiver* receiver = device->m_pReceiver;
    if (receiver == nullptr)
        return;
    // param2 is the timestamp for every event; param1 is the short message word or, for long
    // events, the address of the buffer header.
    const auto timeStamp = static_cast<std::uint32_t>(param2);
    switch (msg) {
    case InputEvent::Data:
        receiver->ReceiveMsg(static_cast<std::uint32_t>(param1), timeStamp);
        break;
    case InputEvent::Error:
        receiver->OnError(static_cast<std::uint32_t>(param1), timeStamp);
        break;
    case InputEvent::LongData:
    case InputEvent::LongError:
        // Buffers returned after recording ended, such as during the reset, are neither passed on
        // nor signalled, because StopRecording deletes them itself.
        if (device->m_State == RECORDING) {
            const auto* header = reinterpret_cast<const MidiBuffer*>(param1);
            if (msg == InputEvent::LongData)
                receiver->ReceiveMsg(header->data, header->bytesRecorded, timeStamp);
            else
                receiver->OnError(header->data, header->bytesRecorded, timeStamp);
            device->m_hEvent->Set();
        }
        break;
    }
}

unsigned CMIDIInDevice::HeaderReleaseProc(CMIDIInDevice* device) {
    // The state is read again after waking, because EndWorker sets the event only to end the loop;
    // otherwise each wake-up drains all done headers from the front.
    while (device->m_State == RECORDING) {
        device->m_hEvent->Wait();
        if (device->m_State != RECORDING)
            return 0;
        while (device->m_HeaderQueue.PopFront()) {
        }
    }
    return 0;
}

} // namespace midi
