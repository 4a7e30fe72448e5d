#pragma once

// The MIDI service under the device layer: one process-wide current backend, reached through
// the static operations below. Device ids index the current backend's port list as of the last
// count (inputCount/outputCount), so an id picked from a listing opens that very port; callbacks
// come on the backend's threads, never on the caller's; every result is a MidiResult whose
// text errorText() gives (at most 127 characters).
//
// The real backend (RtMidiBackend: ALSA ports, then JACK ports) is made on first use. Tests
// and the box simulator put a LoopbackBackend in its place and connect a simulated box to it:
//
//     auto loopback = std::make_shared<platform::midi::LoopbackBackend>();
//     platform::midi::ScopedMidiBackend use(loopback);          // current until `use` ends
//     auto box = loopback->addPortPair("ZERB-20");              // input id 0 and output id 0
//     box->setHandler([box](const std::vector<std::uint8_t>& request) {
//         box->send(replyTo(request));                          // towards the input device
//     });
//     // ... midi::CMIDIInDevice / CMIDIOutDevice open device id 0 as usual ...
//
// The handler runs on the program's output thread with each message sent, before that
// message's Done notification; without a handler, box->receive(timeout) takes them instead.
// box->send() reaches the program only while its input device is open and recording. Failure
// hooks: loopback->setFailure(MidiOperation::SendLong, MidiResult::DriverError, 1);
// loopback->holdDoneNotifications(true) keeps Done back until released; box->vanish() makes
// the pair disappear as an unplugged box would.

#include "platform/midi/MidiBackend.h"
#include "platform/midi/MidiErrors.h"
#include "platform/midi/MidiTypes.h"

#include <memory>

namespace platform::midi {

class MidiService {
public:
    // Builds the service if it is not there yet. An object that may still hold an open port when
    // the program ends calls it in its constructor: a static one is then destroyed before the
    // service, wherever it is defined.
    static void ensureBuilt();
    // The current backend (made on first use: RtMidiBackend).
    static std::shared_ptr<MidiBackend> backend();
    // Makes `backend` current and returns the previous one; null brings back the default.
    static std::shared_ptr<MidiBackend> setBackend(std::shared_ptr<MidiBackend> backend);

    static std::uint32_t inputCount() { return backend()->inputCount(); }
    static MidiResult inputCaps(DeviceId id, DeviceCaps& caps) { return backend()->inputCaps(id, caps); }
    static std::uint32_t outputCount() { return backend()->outputCount(); }
    static MidiResult outputCaps(DeviceId id, DeviceCaps& caps) { return backend()->outputCaps(id, caps); }

    static MidiResult openInput(InHandle& handle, DeviceId id, InputCallback callback, void* instance) {
        return backend()->openInput(handle, id, callback, instance);
    }
    static MidiResult closeInput(InHandle handle) { return backend()->closeInput(handle); }
    static MidiResult prepareInput(InHandle handle, MidiBuffer& buffer) {
        return backend()->prepareInput(handle, buffer);
    }
    static MidiResult unprepareInput(InHandle handle, MidiBuffer& buffer) {
        return backend()->unprepareInput(handle, buffer);
    }
    static MidiResult addInputBuffer(InHandle handle, MidiBuffer& buffer) {
        return backend()->addInputBuffer(handle, buffer);
    }
    static MidiResult startInput(InHandle handle) { return backend()->startInput(handle); }
    static MidiResult resetInput(InHandle handle) { return backend()->resetInput(handle); }

    static MidiResult openOutput(OutHandle& handle, DeviceId id, OutputCallback callback, void* instance) {
        return backend()->openOutput(handle, id, callback, instance);
    }
    static MidiResult closeOutput(OutHandle handle) { return backend()->closeOutput(handle); }
    static MidiResult prepareOutput(OutHandle handle, MidiBuffer& buffer) {
        return backend()->prepareOutput(handle, buffer);
    }
    static MidiResult unprepareOutput(OutHandle handle, MidiBuffer& buffer) {
        return backend()->unprepareOutput(handle, buffer);
    }
    static MidiResult sendLong(OutHandle handle, MidiBuffer& buffer) {
        return backend()->sendLong(handle, buffer);
    }
    static MidiResult flushOutput(OutHandle handle) { return backend()->flushOutput(handle); }
};

// Makes a backend current for its lifetime, then brings back the one before.
class ScopedMidiBackend {
public:
    explicit ScopedMidiBackend(std::shared_ptr<MidiBackend> backend)
        : m_previous(MidiService::setBackend(std::move(backend))) {}
    ~ScopedMidiBackend() { MidiService::setBackend(std::move(m_previous)); }
    ScopedMidiBackend(const ScopedMidiBackend&) = delete;
    ScopedMidiBackend& operator=(const ScopedMidiBackend&) = delete;

private:
    std::shared_ptr<MidiBackend> m_previous;
};

} // namespace platform::midi
