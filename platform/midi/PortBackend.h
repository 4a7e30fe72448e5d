#pragma once

#include "platform/midi/MidiBackend.h"
#include "platform/midi/Wire.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::midi {

class InputPort;
class OutputPort;

enum class MidiOperation {
    InputCaps,
    OpenInput,
    CloseInput,
    PrepareInput,
    UnprepareInput,
    AddInputBuffer,
    StartInput,
    ResetInput,
    OutputCaps,
    OpenOutput,
    CloseOutput,
    PrepareOutput,
    UnprepareOutput,
    SendLong,
    FlushOutput,
};
inline constexpr int kMidiOperationCount = static_cast<int>(MidiOperation::FlushOutput) + 1;

// The service's behaviour (handles, buffer queues, callback threads, done notifications) over
// ports that a concrete backend lists by name and connects as wires.
class PortBackend : public MidiBackend {
public:
    PortBackend();
    ~PortBackend() override;

    std::uint32_t inputCount() final;
    MidiResult inputCaps(DeviceId id, DeviceCaps& caps) final;
    std::uint32_t outputCount() final;
    MidiResult outputCaps(DeviceId id, DeviceCaps& caps) final;

    MidiResult openInput(InHandle& handle, DeviceId id, InputCallback callback, void* instance) final;
    MidiResult closeInput(InHandle handle) final;
    MidiResult prepareInput(InHandle handle, MidiBuffer& buffer) final;
    MidiResult unprepareInput(InHandle handle, MidiBuffer& buffer) final;
    MidiResult addInputBuffer(InHandle handle, MidiBuffer& buffer) final;
    MidiResult startInput(InHandle handle) final;
    MidiResult resetInput(InHandle handle) final;

    MidiResult openOutput(OutHandle& handle, DeviceId id, OutputCallback callback, void* instance) final;
    MidiResult closeOutput(OutHandle handle) final;
    MidiResult prepareOutput(OutHandle handle, MidiBuffer& buffer) final;
    MidiResult unprepareOutput(OutHandle handle, MidiBuffer& buffer) final;
    MidiResult sendLong(OutHandle handle, MidiBuffer& buffer) final;
    MidiResult flushOutput(OutHandle handle) final;

    // How long a hand-over to the wire may take before the port is given up as vanished.
    void setStallLimit(std::chrono::milliseconds limit);
    // Waits (at most `limit`) until every callback and hand-over posted so far on the open ports
    // has run; false when the limit passed first. Lets a test see that nothing further comes.
    bool drainCallbacks(std::chrono::milliseconds limit);
    // Buffers prepared and not yet unprepared, over every port: a leak check for tests.
    std::int64_t preparedBuffers() const;
    // Buffers unprepared while the service still held them (withdrawn): a device must never
    // release a header before the service has returned it.
    std::int64_t withdrawnBuffers() const;

protected:
    virtual std::vector<std::string> inputNames() = 0;
    virtual std::vector<std::string> outputNames() = 0;
    virtual MidiResult connectInput(const std::string& name, WireSink& sink,
                                    std::unique_ptr<InputWire>& wire) = 0;
    virtual MidiResult connectOutput(const std::string& name, std::shared_ptr<OutputWire>& wire) = 0;
    // Whether a wire may hand its messages over on a thread that must never wait (JACK's process
    // thread): its input ports then take them through a lock-free ring and a reader thread.
    virtual bool wiresDeliverOnRealTimeThreads() const { return true; }
    // Lets a test backend fail any operation; Ok lets it run.
    virtual MidiResult injectedFailure(MidiOperation) { return MidiResult::Ok; }
    // Holds back the Done notifications of every open and later output.
    void setHoldDone(bool hold);
    // Ends every open port; a derived destructor calls it before its wires' ports go away.
    void closeAll();

private:
    std::vector<std::string> listed(bool input, bool refresh);
    std::vector<std::string> listedWith(bool input, DeviceId id);
    std::shared_ptr<InputPort> findInput(InHandle handle);
    std::shared_ptr<OutputPort> findOutput(OutHandle handle);
    MidiResult prepareOn(bool portFound, MidiBuffer& buffer);
    template <typename Port>
    MidiResult unprepareOn(const std::shared_ptr<Port>& port, MidiBuffer& buffer, MidiResult failure);
    std::uint32_t nextHandle();

    std::mutex m_listMutex;
    std::optional<std::vector<std::string>> m_listedInputs;
    std::optional<std::vector<std::string>> m_listedOutputs;
    mutable std::mutex m_mutex;
    std::map<std::uint32_t, std::shared_ptr<InputPort>> m_inputs;
    std::map<std::uint32_t, std::shared_ptr<OutputPort>> m_outputs;
    std::map<std::uint32_t, std::string> m_inputNames;
    std::map<std::uint32_t, std::string> m_outputNames;
    std::uint32_t m_lastHandle = 0;
    bool m_holdDone = false;
    std::chrono::milliseconds m_stallLimit{2000};
    std::atomic<std::int64_t> m_prepared{0};
    std::atomic<std::int64_t> m_withdrawn{0};
};

} // namespace platform::midi
