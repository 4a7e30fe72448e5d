#pragma once

#include "platform/midi/MidiTypes.h"

#include <cstdint>

namespace platform::midi {

// One MIDI service implementation. Every operation may be called from any thread; callbacks
// come on threads of the backend, never on the calling thread, one at a time per port.
class MidiBackend {
public:
    virtual ~MidiBackend() = default;

    // A count lists the ports anew; ids given afterwards index that list.
    virtual std::uint32_t inputCount() = 0;
    virtual MidiResult inputCaps(DeviceId id, DeviceCaps& caps) = 0;
    virtual std::uint32_t outputCount() = 0;
    virtual MidiResult outputCaps(DeviceId id, DeviceCaps& caps) = 0;

    virtual MidiResult openInput(InHandle& handle, DeviceId id, InputCallback callback, void* instance) = 0;
    // Fails with StillQueued while buffers are queued; after it returns no callback runs.
    virtual MidiResult closeInput(InHandle handle) = 0;
    virtual MidiResult prepareInput(InHandle handle, MidiBuffer& buffer) = 0;
    // On a buffer still queued it withdraws the buffer (the service forgets it) and fails
    // with StillQueued, so freeing the buffer afterwards is safe.
    virtual MidiResult unprepareInput(InHandle handle, MidiBuffer& buffer) = 0;
    virtual MidiResult addInputBuffer(InHandle handle, MidiBuffer& buffer) = 0;
    virtual MidiResult startInput(InHandle handle) = 0;
    // Stops input and returns every queued buffer as LongData (done) before it returns.
    virtual MidiResult resetInput(InHandle handle) = 0;

    virtual MidiResult openOutput(OutHandle& handle, DeviceId id, OutputCallback callback,
                                  void* instance) = 0;
    // Fails with StillQueued while messages are not done; after it returns no callback runs.
    virtual MidiResult closeOutput(OutHandle handle) = 0;
    virtual MidiResult prepareOutput(OutHandle handle, MidiBuffer& buffer) = 0;
    // As unprepareInput: a message not yet done is withdrawn (waiting for a hand-over under way).
    virtual MidiResult unprepareOutput(OutHandle handle, MidiBuffer& buffer) = 0;
    // Queues one long message and returns; Done follows once its bytes have been handed over.
    virtual MidiResult sendLong(OutHandle handle, MidiBuffer& buffer) = 0;
    // Waits until every message sent so far is done (a stalled port gives up after its limit).
    virtual MidiResult flushOutput(OutHandle handle) = 0;
};

} // namespace platform::midi
