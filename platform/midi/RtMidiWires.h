#pragma once

#include "platform/midi/RtMidiCatalog.h"
#include "platform/midi/Wire.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace platform::midi {

// RtMidi has no hot-plug notification: an open port looks at the port list now and then and
// counts as vanished once its port is gone.
class PortPresence {
public:
    PortPresence(std::shared_ptr<RtMidiCatalog> catalog, bool input, RtMidiPort port);
    MidiResult health();

private:
    std::shared_ptr<RtMidiCatalog> m_catalog;
    const bool m_input;
    const RtMidiPort m_port;
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_lastCheck;
    bool m_vanished = false;
};

class RtMidiInputWire final : public InputWire {
public:
    // Opens the port; the result tells whether it worked.
    RtMidiInputWire(const std::shared_ptr<RtMidiCatalog>& catalog, const RtMidiPort& port, WireSink& sink,
                    MidiResult& result);
    ~RtMidiInputWire() override;
    MidiResult health() override { return m_presence.health(); }

private:
    static void onMessage(double timeStamp, std::vector<unsigned char>* message, void* userData);

    WireSink& m_sink;
    PortPresence m_presence;
    const std::shared_ptr<RtMidiCatalog> m_catalog;
    const unsigned m_jackServersLost;
    std::unique_ptr<RtMidiIn> m_in;
};

class RtMidiOutputWire final : public OutputWire {
public:
    RtMidiOutputWire(const std::shared_ptr<RtMidiCatalog>& catalog, const RtMidiPort& port,
                     MidiResult& result);
    ~RtMidiOutputWire() override;
    MidiResult health() override { return m_presence.health(); }
    MidiResult send(const std::uint8_t* bytes, std::size_t length) override;
    std::size_t maxMessageLength() const override;

private:
    static void onError(RtMidiError::Type type, const std::string& text, void* userData);

    PortPresence m_presence;
    const RtMidi::Api m_api;
    const std::shared_ptr<RtMidiCatalog> m_catalog;
    const unsigned m_jackServersLost;
    std::unique_ptr<RtMidiOut> m_out;
    bool m_failed = false; // touched only on the sending thread while open
};

} // namespace platform::midi
