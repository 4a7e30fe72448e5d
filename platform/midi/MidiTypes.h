#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::midi {

// Device ids are indexes into the backend's current port list.
using DeviceId = std::uint32_t;

// Opaque handles of open ports; None is never a valid handle.
enum class InHandle : std::uint32_t { None = 0 };
enum class OutHandle : std::uint32_t { None = 0 };

enum class MidiResult : std::uint32_t {
    Ok = 0,
    BadDeviceId,
    DeviceInUse,
    InvalidHandle,
    NoMemory,
    InvalidParameter,
    NotPrepared,
    StillQueued,
    PortVanished,
    MessageTooLong,
    DriverError,
    NoThread,
};

struct DeviceCaps {
    std::string name;
};

// Buffer flags, owned by the service once the buffer is prepared.
inline constexpr std::uint32_t kBufferPrepared = 1u << 0;
// Queued with the service (input buffer added, or output message not yet done).
inline constexpr std::uint32_t kBufferQueued = 1u << 1;
// The service has returned the buffer and will not touch it again until it is queued anew.
// Input buffers are marked done only after their notification has returned (the callback reads
// them); output buffers just before theirs.
inline constexpr std::uint32_t kBufferDone = 1u << 2;

// One buffer header: input buffers receive one SysEx message (or one piece of a long one),
// output buffers carry one long message. The memory behind `data` stays the caller's.
struct MidiBuffer {
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t bytesRecorded = 0;
    std::atomic<std::uint32_t> flags{0};

    bool isDone() const { return (flags.load(std::memory_order_acquire) & kBufferDone) != 0; }
    bool isQueued() const { return (flags.load(std::memory_order_acquire) & kBufferQueued) != 0; }
    bool isPrepared() const { return (flags.load(std::memory_order_acquire) & kBufferPrepared) != 0; }
};

// Marks a buffer prepared; the same for input and output ports.
MidiResult PrepareBuffer(MidiBuffer& buffer);

// What a callback is told. Data and Error: param1 = packed short message (status in the low
// byte), param2 = time stamp. LongData and LongError: param1 = the MidiBuffer*, param2 = time
// stamp. Done: param1 = the MidiBuffer*. Time stamps are milliseconds since input was started.
enum class InputEvent : std::uint32_t { Data, LongData, Error, LongError };
enum class OutputEvent : std::uint32_t { Done };

using InputCallback = void (*)(InHandle handle, InputEvent event, void* instance, std::uintptr_t param1,
                               std::uintptr_t param2);
using OutputCallback = void (*)(OutHandle handle, OutputEvent event, void* instance, std::uintptr_t param1,
                                std::uintptr_t param2);

} // namespace platform::midi
