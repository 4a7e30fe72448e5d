#include "platform/midi/RtMidiWires.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace platform::midi {

namespace {

constexpr std::chrono::milliseconds kPresenceInterval{250};
// RtMidi's JACK output puts each message with its length into a ring buffer of 16384 bytes
// and waits forever for room; a longer message could never fit.
constexpr std::size_t kJackMaxMessage = 16384 - 64;
// Longer than a process cycle of any period the project runs JACK with (1024 frames: 21 ms).
constexpr std::chrono::milliseconds kJackCycleSettle{100};

// On ALSA a port is opened by its index, looked up again by name right before opening.
bool openByIndex(RtMidi& midi, const RtMidiPort& port, const char* ourPortName) {
    const unsigned int count = midi.getPortCount();
    for (unsigned int index = 0; index < count; ++index) {
        if (midi.getPortName(index) == port.rawName) {
            midi.openPort(index, ourPortName);
            return midi.isPortOpen();
        }
    }
    return false;
}

// On JACK, RtMidi opens by an index into a list it takes again inside openPort; another client
// coming or going in between shifts it onto the wrong port or onto nothing. So our side is a
// port of a uniquely named client and the connection is made by the two full names.
MidiResult openOnJack(RtMidiCatalog& catalog, RtMidi& midi, const std::string& client, const RtMidiPort& port,
                      bool input) {
    const std::string ours = client + (input ? ":in" : ":out");
    midi.openVirtualPort(input ? "in" : "out");
    const bool connected =
        input ? catalog.connectJack(port.rawName, ours) : catalog.connectJack(ours, port.rawName);
    return connected ? MidiResult::Ok : MidiResult::PortVanished;
}

} // namespace

PortPresence::PortPresence(std::shared_ptr<RtMidiCatalog> catalog, bool input, RtMidiPort port)
    : m_catalog(std::move(catalog)), m_input(input), m_port(std::move(port)),
      m_lastCheck(std::chrono::steady_clock::now()) {}

MidiResult PortPresence::health() {
    std::lock_guard lock(m_mutex);
    if (m_vanished)
        return MidiResult::PortVanished;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastCheck >= kPresenceInterval) {
        m_lastCheck = now;
        m_vanished = !m_catalog->present(m_input, m_port.api, m_port.rawName);
    }
    return m_vanished ? MidiResult::PortVanished : MidiResult::Ok;
}

RtMidiInputWire::RtMidiInputWire(const std::shared_ptr<RtMidiCatalog>& catalog, const RtMidiPort& port,
                                 WireSink& sink, MidiResult& result)
    : m_sink(sink), m_presence(catalog, true, port), m_catalog(catalog),
      m_jackServersLost(catalog->jackServersLost()) {
    result = MidiResult::DriverError;
    try {
        const bool jack = port.api == RtMidi::UNIX_JACK;
        const std::string client = jack ? RtMidiCatalog::uniqueJackClient() : kRtMidiClientName;
        m_in = std::make_unique<RtMidiIn>(port.api, client);
        m_in->setErrorCallback(RtMidiCatalog::ignoreErrors);
        // SysEx is dropped on input unless asked for before the port opens. Clock and sensing
        // are taken too: RtMidi's JACK input glues them into a SysEx under way even when told to
        // ignore them, so they would reach the receiver only from inside a SysEx.
        m_in->ignoreTypes(false, false, false);
        m_in->setCallback(onMessage, this);
        if (jack)
            result = openOnJack(*catalog, *m_in, client, port, true);
        else
            result = openByIndex(*m_in, port, "in") ? MidiResult::Ok : MidiResult::PortVanished;
    } catch (const RtMidiError&) {
        result = MidiResult::DriverError;
    }
    if (result != MidiResult::Ok)
        m_in.reset();
}

// Destroying the RtMidi object (not closePort) waits for a callback under way. A JACK client
// whose server has gone cannot be closed: libjack crashes unregistering its port, so it is
// left as it is, its callback cancelled (the dead server calls nothing any more).
RtMidiInputWire::~RtMidiInputWire() {
    if (m_in && m_in->getCurrentApi() == RtMidi::UNIX_JACK &&
        m_catalog->jackServersLost() != m_jackServersLost) {
        m_in->cancelCallback();
        [[maybe_unused]] RtMidiIn* abandoned = m_in.release();
        return;
    }
    m_in.reset();
}

// On JACK this runs on the server's process thread. The bytes are copied, never taken: RtMidi
// keeps its vector's room for the next message.
void RtMidiInputWire::onMessage(double, std::vector<unsigned char>* message, void* userData) {
    if (message == nullptr || message->empty())
        return;
    static_cast<RtMidiInputWire*>(userData)->m_sink.receive(*message);
}

RtMidiOutputWire::RtMidiOutputWire(const std::shared_ptr<RtMidiCatalog>& catalog, const RtMidiPort& port,
                                   MidiResult& result)
    : m_presence(catalog, false, port), m_api(port.api), m_catalog(catalog),
      m_jackServersLost(catalog->jackServersLost()) {
    result = MidiResult::DriverError;
    try {
        const bool jack = port.api == RtMidi::UNIX_JACK;
        const std::string client = jack ? RtMidiCatalog::uniqueJackClient() : kRtMidiClientName;
        m_out = std::make_unique<RtMidiOut>(port.api, client);
        m_out->setErrorCallback(onError, this);
        if (jack)
            result = openOnJack(*catalog, *m_out, client, port, false);
        else
            result = openByIndex(*m_out, port, "out") ? MidiResult::Ok : MidiResult::PortVanished;
        if (m_failed)
            result = MidiResult::DriverError;
    } catch (const RtMidiError&) {
        result = MidiResult::DriverError;
    }
    if (result != MidiResult::Ok)
        m_out.reset();
}

// As for input: a JACK client whose server has gone is left unclosed.
// RtMidi's JACK output frees its message ring before it closes its client, so a process cycle
// that began before the port was closed could still read the freed ring (seen as crashes under
// load). Closing the port first and letting that cycle end makes every later cycle a no-op.
RtMidiOutputWire::~RtMidiOutputWire() {
    if (m_out && m_api == RtMidi::UNIX_JACK && m_catalog->jackServersLost() != m_jackServersLost) {
        [[maybe_unused]] RtMidiOut* abandoned = m_out.release();
        return;
    }
    if (m_out && m_api == RtMidi::UNIX_JACK) {
        m_out->closePort();
        std::this_thread::sleep_for(kJackCycleSettle);
    }
    m_out.reset();
}

void RtMidiOutputWire::onError(RtMidiError::Type type, const std::string&, void* userData) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
        static_cast<RtMidiOutputWire*>(userData)->m_failed = true;
}

MidiResult RtMidiOutputWire::send(const std::uint8_t* bytes, std::size_t length) {
    if (!m_out)
        return MidiResult::PortVanished;
    m_failed = false;
    try {
        m_out->sendMessage(bytes, length);
    } catch (const RtMidiError&) {
        return MidiResult::DriverError;
    }
    return m_failed ? MidiResult::DriverError : MidiResult::Ok;
}

std::size_t RtMidiOutputWire::maxMessageLength() const {
    return m_api == RtMidi::UNIX_JACK ? kJackMaxMessage : OutputWire::maxMessageLength();
}

} // namespace platform::midi
