/*
 * Supplies PortBackend's four hooks from one RtMidiCatalog that every wire it opens also shares.
 * Names are the catalog's display names, and connecting looks the chosen display name up again in
 * a fresh listing before a wire is built on the matching port. A wire reports its own open result
 * through an out-parameter. Only on Ok is it handed to the caller; otherwise it is destroyed here
 * and the caller's pointer is left untouched.
 */
#include "platform/midi/RtMidiBackend.h"

#include "platform/midi/RtMidiCatalog.h"
#include "platform/midi/RtMidiWires.h"

namespace platform::midi {

namespace {

std::vector<std::string> displayNames(const std::vector<RtMidiPort>& ports) {
    std::vector<std::string> names;
    for (const RtMidiPort& port : ports)
        names.push_back(port.displayName);
    return names;
}

const RtMidiPort* findPort(const std::vector<RtMidiPort>& ports, const std::string& name) {
    for (const RtMidiPort& port : ports)
        if (port.displayName == name)
            return &port;
    return nullptr;
}

} // namespace

RtMidiBackend::RtMidiBackend() : m_catalog(std::make_shared<RtMidiCatalog>()) {}

// Ends the open ports while this object is still whole, before PortBackend's destructor runs.
RtMidiBackend::~RtMidiBackend() {
    closeAll();
}

std::vector<std::string> RtMidiBackend::inputNames() {
    return displayNames(m_catalog->inputs());
}

std::vector<std::string> RtMidiBackend::outputNames() {
    return displayNames(m_catalog->outputs());
}

MidiResult RtMidiBackend::connectInput(const std::string& name, WireSink& sink,
                                       std::unique_ptr<InputWire>& wire) {
    // The listing is kept in a local because `port` points into it; it lives long enough for the
    // wire's constructor to use it.
    const std::vector<RtMidiPort> ports = m_catalog->inputs();
    const RtMidiPort* port = findPort(ports, name);
    // A name shown earlier but missing from this new listing, as after unplugging, counts as
    // vanished rather than as a driver error.
    if (port == nullptr)
        return MidiResult::PortVanished;
    MidiResult result = MidiResult::Ok;
    auto opened = std::make_unique<RtMidiInputWire>(m_catalog, *port, sink, result);
    if (result == MidiResult::Ok)
        wire = std::move(opened);
    return result;
}

MidiResult RtMidiBackend::connectOutput(const std::string& name, std::shared_ptr<OutputWire>& wire) {
    const std::vector<RtMidiPort> ports = m_catalog->outputs();
    const RtMidiPort* port = findPort(ports, name);
    if (port == nullptr)
        return MidiResult::PortVanished;
    MidiResult result = MidiResult::Ok;
    auto opened = std::make_shared<RtMidiOutputWire>(m_catalog, *port, result);
    if (result == MidiResult::Ok)
        wire = std::move(opened);
    return result;
}

} // namespace platform::midi
