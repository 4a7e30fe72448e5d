#pragma once

#include "platform/midi/PortBackend.h"

#include <memory>

namespace platform::midi {

class RtMidiCatalog;

// The real ports: ALSA sequencer ports (the way to a box on a USB cable), then JACK ports
// while a JACK server runs, their names marked " [ALSA]" or " [JACK]".
class RtMidiBackend final : public PortBackend {
public:
    RtMidiBackend();
    ~RtMidiBackend() override;

protected:
    std::vector<std::string> inputNames() override;
    std::vector<std::string> outputNames() override;
    MidiResult connectInput(const std::string& name, WireSink& sink,
                            std::unique_ptr<InputWire>& wire) override;
    MidiResult connectOutput(const std::string& name, std::shared_ptr<OutputWire>& wire) override;

private:
    std::shared_ptr<RtMidiCatalog> m_catalog;
};

} // namespace platform::midi
