/*
 * Marks a buffer prepared once it has bytes and is not queued; the store replaces every flag, so
 * an earlier Done is cleared.
 */
#include "platform/midi/MidiTypes.h"

namespace platform::midi {

MidiResult PrepareBuffer(MidiBuffer& buffer) {
    if (buffer.data == nullptr || buffer.length == 0)
        return MidiResult::InvalidParameter;
    if (buffer.isQueued())
        return MidiResult::StillQueued;
    buffer.flags.store(kBufferPrepared, std::memory_order_release);
    return MidiResult::Ok;
}

} // namespace platform::midi
