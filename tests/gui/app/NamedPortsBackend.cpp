/*
 * Stands in for a MIDI port backend in GUI tests. It lists input and output port names that a test
 * can replace at any time, and it counts how often inputs are listed. Every attempt to open a port
 * fails. A test can also make the two caps operations fail.
 */
#include "NamedPortsBackend.h"

using platform::midi::MidiOperation;
using platform::midi::MidiResult;

NamedPortsBackend::NamedPortsBackend(std::vector<std::string> inputs, std::vector<std::string> outputs)
    : m_inputs(std::move(inputs)), m_outputs(std::move(outputs)) {}

NamedPortsBackend::~NamedPortsBackend() {
    closeAll();
}

void NamedPortsBackend::SetNames(std::vector<std::string> inputs, std::vector<std::string> outputs) {
    const std::lock_guard lock(m_mutex);
    m_inputs = std::move(inputs);
    m_outputs = std::move(outputs);
}

void NamedPortsBackend::FailCaps(bool fail) {
    const std::lock_guard lock(m_mutex);
    m_failCaps = fail;
}

std::vector<std::string> NamedPortsBackend::inputNames() {
    // The counter is atomic, so it is raised before the lock is taken. Every call counts,
    // including concurrent ones.
    ++m_inputListings;
    const std::lock_guard lock(m_mutex);
    return m_inputs;
}

std::vector<std::string> NamedPortsBackend::outputNames() {
    const std::lock_guard lock(m_mutex);
    return m_outputs;
}

MidiResult NamedPortsBackend::connectInput(const std::string&, platform::midi::WireSink&,
                                           std::unique_ptr<platform::midi::InputWire>&) {
    // Opening any port, by any name, fails with BadDeviceId, so a connect attempt never gets a
    // wire.
    return MidiResult::BadDeviceId;
}

MidiResult NamedPortsBackend::connectOutput(const std::string&,
                                            std::shared_ptr<platform::midi::OutputWire>&) {
    return MidiResult::BadDeviceId;
}

MidiResult NamedPortsBackend::injectedFailure(MidiOperation operation) {
    const std::lock_guard lock(m_mutex);
    // Only the two caps operations fail, with DriverError; every other operation is reported as
    // Ok.
    if (m_failCaps && (operation == MidiOperation::InputCaps || operation == MidiOperation::OutputCaps))
        return MidiResult::DriverError;
    return MidiResult::Ok;
}
