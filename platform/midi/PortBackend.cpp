/*
 * Implements the MidiBackend operations over a snapshot of port names and two maps of open ports
 * keyed by handle number. Counts refresh the snapshot that ids index. An open resolves the id
 * through it, refuses a name already open, builds the InputPort or OutputPort, connects its wire
 * and records it under a fresh handle. Every later call looks the port up under m_mutex and
 * forwards to it outside that lock. Most operations first ask injectedFailure for their
 * MidiOperation and return its result unless it is Ok.
 */
#include "platform/midi/PortBackend.h"

#include "platform/midi/InputPort.h"
#include "platform/midi/OutputPort.h"

#include <algorithm>

namespace platform::midi {

namespace {

// Open ports are matched by name, not by id, because ids index whichever list was counted last and
// can point elsewhere after a recount.
bool nameOpen(const std::map<std::uint32_t, std::string>& open, const std::string& name) {
    return std::any_of(open.begin(), open.end(), [&](const auto& entry) { return entry.second == name; });
}

} // namespace

PortBackend::PortBackend() = default;

PortBackend::~PortBackend() {
    closeAll();
}

// Moves both maps out under the lock and shuts the ports down after releasing it, so no port's
// shutdown runs while m_mutex is held. The maps are left empty, so a second call finds nothing to
// close.
void PortBackend::closeAll() {
    std::map<std::uint32_t, std::shared_ptr<InputPort>> inputs;
    std::map<std::uint32_t, std::shared_ptr<OutputPort>> outputs;
    {
        std::lock_guard lock(m_mutex);
        inputs.swap(m_inputs);
        outputs.swap(m_outputs);
        m_inputNames.clear();
        m_outputNames.clear();
    }
    for (auto& [handle, port] : inputs)
        port->shutdown();
    for (auto& [handle, port] : outputs)
        port->shutdown();
}

// A count always lists anew, so ids handed out after it index this fresh list.
std::uint32_t PortBackend::inputCount() {
    return static_cast<std::uint32_t>(listed(true, true).size());
}

std::uint32_t PortBackend::outputCount() {
    return static_cast<std::uint32_t>(listed(false, true).size());
}

MidiResult PortBackend::inputCaps(DeviceId id, DeviceCaps& caps) {
    if (const MidiResult failure = injectedFailure(MidiOperation::InputCaps); failure != MidiResult::Ok)
        return failure;
    // Uses the list of the last count and relists only for an id past its end. For example, a
    // count gave 2 names and a third port has since appeared; inputCaps(2) then relists and
    // reports the new port.
    const std::vector<std::string> names = listedWith(true, id);
    if (id >= names.size())
        return MidiResult::BadDeviceId;
    caps.name = names[id];
    return MidiResult::Ok;
}

MidiResult PortBackend::outputCaps(DeviceId id, DeviceCaps& caps) {
    if (const MidiResult failure = injectedFailure(MidiOperation::OutputCaps); failure != MidiResult::Ok)
        return failure;
    const std::vector<std::string> names = listedWith(false, id);
    if (id >= names.size())
        return MidiResult::BadDeviceId;
    caps.name = names[id];
    return MidiResult::Ok;
}

// Ids index the list as of the last count, so that the id a user picked from a listing opens
// that very port even when others come and go meanwhile (it fails if the port itself is gone).
std::vector<std::string> PortBackend::listed(bool input, bool refresh) {
    // A mutex of its own, so listing ports never waits on m_mutex. The list is returned as a copy
    // and stays fixed for the caller after the lock is released.
    std::lock_guard lock(m_listMutex);
    std::optional<std::vector<std::string>>& list = input ? m_listedInputs : m_listedOutputs;
    // The optional stays empty until the first listing of a direction, so that first call lists
    // even without refresh.
    if (refresh || !list)
        list = input ? inputNames() : outputNames();
    return *list;
}

// An id past the listed ones may name a port added since: list again once.
std::vector<std::string> PortBackend::listedWith(bool input, DeviceId id) {
    std::vector<std::string> names = listed(input, false);
    if (id >= names.size())
        names = listed(input, true);
    return names;
}

// Handle numbers count up and skip 0, which is None. After 0xFFFFFFFF the counter wraps to 0 and
// moves on to 1. Inputs and outputs share this counter, and both opens call it under m_mutex.
std::uint32_t PortBackend::nextHandle() {
    if (++m_lastHandle == 0)
        ++m_lastHandle;
    return m_lastHandle;
}

MidiResult PortBackend::openInput(InHandle& handle, DeviceId id, InputCallback callback, void* instance) {
    if (const MidiResult failure = injectedFailure(MidiOperation::OpenInput); failure != MidiResult::Ok)
        return failure;
    // The port has no other way to deliver events, so a null callback is refused before anything
    // is looked up.
    if (callback == nullptr)
        return MidiResult::InvalidParameter;
    const std::vector<std::string> names = listedWith(true, id);
    if (id >= names.size())
        return MidiResult::BadDeviceId;
    // Held from the in-use check until the name is recorded, so two opens of one name cannot both
    // pass the check; lookups of other ports wait while connectInput runs.
    std::lock_guard lock(m_mutex);
    if (nameOpen(m_inputNames, names[id]))
        return MidiResult::DeviceInUse;
    const std::uint32_t number = nextHandle();
    // connectInput is given the port itself, so the port is built first. On failure the port is
    // dropped and nothing is recorded, while the number drawn stays used.
    auto port = std::make_shared<InputPort>(static_cast<InHandle>(number), callback, instance,
                                            wiresDeliverOnRealTimeThreads());
    std::unique_ptr<InputWire> wire;
    if (const MidiResult result = connectInput(names[id], *port, wire); result != MidiResult::Ok)
        return result;
    port->attach(std::move(wire));
    m_inputs.emplace(number, std::move(port));
    m_inputNames.emplace(number, names[id]);
    handle = static_cast<InHandle>(number);
    return MidiResult::Ok;
}

MidiResult PortBackend::openOutput(OutHandle& handle, DeviceId id, OutputCallback callback, void* instance) {
    if (const MidiResult failure = injectedFailure(MidiOperation::OpenOutput); failure != MidiResult::Ok)
        return failure;
    if (callback == nullptr)
        return MidiResult::InvalidParameter;
    const std::vector<std::string> names = listedWith(false, id);
    if (id >= names.size())
        return MidiResult::BadDeviceId;
    std::lock_guard lock(m_mutex);
    if (nameOpen(m_outputNames, names[id]))
        return MidiResult::DeviceInUse;
    const std::uint32_t number = nextHandle();
    // m_stallLimit is read under the same lock setStallLimit takes, so a new limit reaches only
    // ports opened after it.
    auto port =
        std::make_shared<OutputPort>(static_cast<OutHandle>(number), callback, instance, m_stallLimit);
    std::shared_ptr<OutputWire> wire;
    if (const MidiResult result = connectOutput(names[id], wire); result != MidiResult::Ok)
        return result;
    port->attach(std::move(wire));
    // A new port takes the backend-wide hold setting, so setHoldDone also covers ports opened
    // later.
    port->holdDone(m_holdDone);
    m_outputs.emplace(number, std::move(port));
    m_outputNames.emplace(number, names[id]);
    handle = static_cast<OutHandle>(number);
    return MidiResult::Ok;
}

MidiResult PortBackend::closeInput(InHandle handle) {
    if (const MidiResult failure = injectedFailure(MidiOperation::CloseInput); failure != MidiResult::Ok)
        return failure;
    std::shared_ptr<InputPort> port;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_inputs.find(static_cast<std::uint32_t>(handle));
        if (found == m_inputs.end())
            return MidiResult::InvalidHandle;
        // A port that still holds buffers stays open with its handle valid. The caller must get
        // its buffers back first, for example by resetInput or flushOutput.
        if (found->second->holdsBuffers())
            return MidiResult::StillQueued;
        port = std::move(found->second);
        m_inputs.erase(found);
        m_inputNames.erase(static_cast<std::uint32_t>(handle));
    }
    // Shut down outside m_mutex, after the handle and name are gone, so the name can be opened
    // again at once.
    port->shutdown();
    return MidiResult::Ok;
}

MidiResult PortBackend::closeOutput(OutHandle handle) {
    if (const MidiResult failure = injectedFailure(MidiOperation::CloseOutput); failure != MidiResult::Ok)
        return failure;
    std::shared_ptr<OutputPort> port;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_outputs.find(static_cast<std::uint32_t>(handle));
        if (found == m_outputs.end())
            return MidiResult::InvalidHandle;
        if (found->second->holdsBuffers())
            return MidiResult::StillQueued;
        port = std::move(found->second);
        m_outputs.erase(found);
        m_outputNames.erase(static_cast<std::uint32_t>(handle));
    }
    port->shutdown();
    return MidiResult::Ok;
}

std::shared_ptr<InputPort> PortBackend::findInput(InHandle handle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_inputs.find(static_cast<std::uint32_t>(handle));
    return found == m_inputs.end() ? nullptr : found->second;
}

std::shared_ptr<OutputPort> PortBackend::findOutput(OutHandle handle) {
    std::lock_guard lock(m_mutex);
    const auto found = m_outputs.find(static_cast<std::uint32_t>(handle));
    return found == m_outputs.end() ? nullptr : found->second;
}

// Each buffer is counted once: preparing an already prepared buffer again returns Ok without
// raising m_prepared.
MidiResult PortBackend::prepareOn(bool portFound, MidiBuffer& buffer) {
    if (!portFound)
        return MidiResult::InvalidHandle;
    const bool wasPrepared = buffer.isPrepared();
    const MidiResult result = PrepareBuffer(buffer);
    if (result == MidiResult::Ok && !wasPrepared)
        ++m_prepared;
    return result;
}

// An injected failure still withdraws the buffer: the caller frees it whatever the result.
template <typename Port>
MidiResult PortBackend::unprepareOn(const std::shared_ptr<Port>& port, MidiBuffer& buffer,
                                    MidiResult failure) {
    // Without a port, an injected failure is reported instead of InvalidHandle.
    if (!port)
        return failure != MidiResult::Ok ? failure : MidiResult::InvalidHandle;
    const bool wasPrepared = buffer.isPrepared();
    const MidiResult result = port->unprepare(buffer);
    // The count falls for any buffer that was prepared, whether or not it was still queued. A
    // StillQueued result means the port withdrew the buffer, and it is counted in m_withdrawn. An
    // injected failure is returned only after the port has withdrawn the buffer.
    if (wasPrepared)
        --m_prepared;
    if (result == MidiResult::StillQueued)
        ++m_withdrawn;
    return failure != MidiResult::Ok ? failure : result;
}

MidiResult PortBackend::prepareInput(InHandle handle, MidiBuffer& buffer) {
    if (const MidiResult failure = injectedFailure(MidiOperation::PrepareInput); failure != MidiResult::Ok)
        return failure;
    return prepareOn(findInput(handle) != nullptr, buffer);
}

MidiResult PortBackend::unprepareInput(InHandle handle, MidiBuffer& buffer) {
    return unprepareOn(findInput(handle), buffer, injectedFailure(MidiOperation::UnprepareInput));
}

MidiResult PortBackend::addInputBuffer(InHandle handle, MidiBuffer& buffer) {
    if (const MidiResult failure = injectedFailure(MidiOperation::AddInputBuffer); failure != MidiResult::Ok)
        return failure;
    const auto port = findInput(handle);
    // Both the lookup and the call run on a shared_ptr copy, so a concurrent close cannot destroy
    // the port during the call.
    return port ? port->add(buffer) : MidiResult::InvalidHandle;
}

MidiResult PortBackend::startInput(InHandle handle) {
    if (const MidiResult failure = injectedFailure(MidiOperation::StartInput); failure != MidiResult::Ok)
        return failure;
    const auto port = findInput(handle);
    return port ? port->start() : MidiResult::InvalidHandle;
}

MidiResult PortBackend::resetInput(InHandle handle) {
    if (const MidiResult failure = injectedFailure(MidiOperation::ResetInput); failure != MidiResult::Ok)
        return failure;
    const auto port = findInput(handle);
    return port ? port->reset() : MidiResult::InvalidHandle;
}

MidiResult PortBackend::prepareOutput(OutHandle handle, MidiBuffer& buffer) {
    if (const MidiResult failure = injectedFailure(MidiOperation::PrepareOutput); failure != MidiResult::Ok)
        return failure;
    return prepareOn(findOutput(handle) != nullptr, buffer);
}

MidiResult PortBackend::unprepareOutput(OutHandle handle, MidiBuffer& buffer) {
    return unprepareOn(findOutput(handle), buffer, injectedFailure(MidiOperation::UnprepareOutput));
}

MidiResult PortBackend::sendLong(OutHandle handle, MidiBuffer& buffer) {
    if (const MidiResult failure = injectedFailure(MidiOperation::SendLong); failure != MidiResult::Ok)
        return failure;
    const auto port = findOutput(handle);
    return port ? port->send(buffer) : MidiResult::InvalidHandle;
}

MidiResult PortBackend::flushOutput(OutHandle handle) {
    if (const MidiResult failure = injectedFailure(MidiOperation::FlushOutput); failure != MidiResult::Ok)
        return failure;
    const auto port = findOutput(handle);
    return port ? port->flush() : MidiResult::InvalidHandle;
}

void PortBackend::setStallLimit(std::chrono::milliseconds limit) {
    std::lock_guard lock(m_mutex);
    m_stallLimit = limit;
}

// Takes a snapshot of the ports under the lock and drains them outside it against one shared
// deadline. left() clamps to zero, so ports reached after the deadline get a zero limit. Putting
// the drain call before && makes every port's drain run even after one has failed.
bool PortBackend::drainCallbacks(std::chrono::milliseconds limit) {
    std::vector<std::shared_ptr<InputPort>> inputs;
    std::vector<std::shared_ptr<OutputPort>> outputs;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [handle, port] : m_inputs)
            inputs.push_back(port);
        for (auto& [handle, port] : m_outputs)
            outputs.push_back(port);
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto left = [&] {
        return std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          deadline - std::chrono::steady_clock::now()));
    };
    bool drained = true;
    for (auto& port : outputs)
        drained = port->drain(left()) && drained;
    for (auto& port : inputs)
        drained = port->drain(left()) && drained;
    return drained;
}

// Atomic reads without m_mutex, so the value may lag a prepare or unprepare that is running at the
// same time.
std::int64_t PortBackend::preparedBuffers() const {
    return m_prepared.load();
}

std::int64_t PortBackend::withdrawnBuffers() const {
    return m_withdrawn.load();
}

// The flag and the port list are taken under m_mutex, and holdDone runs after the lock is
// released. holdDone(false) releases held Done notifications onto each port's thread, which should
// not happen while m_mutex is held.
void PortBackend::setHoldDone(bool hold) {
    std::vector<std::shared_ptr<OutputPort>> ports;
    {
        std::lock_guard lock(m_mutex);
        m_holdDone = hold;
        for (auto& [handle, port] : m_outputs)
            ports.push_back(port);
    }
    for (auto& port : ports)
        port->holdDone(hold);
}

} // namespace platform::midi
