#pragma once

#include "platform/midi/PortBackend.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// MIDI ports that are only listed: their names can change while a test runs, and listing can
// be made to fail. Opening them fails.
class NamedPortsBackend : public platform::midi::PortBackend {
public:
    NamedPortsBackend(std::vector<std::string> inputs, std::vector<std::string> outputs);
    ~NamedPortsBackend() override;

    void SetNames(std::vector<std::string> inputs, std::vector<std::string> outputs);
    void FailCaps(bool fail);
    // How often the input ports have been listed: once a poll of the connect dialog.
    int InputListings() const { return m_inputListings; }

protected:
    std::vector<std::string> inputNames() override;
    std::vector<std::string> outputNames() override;
    platform::midi::MidiResult connectInput(const std::string& name, platform::midi::WireSink& sink,
                                            std::unique_ptr<platform::midi::InputWire>& wire) override;
    platform::midi::MidiResult connectOutput(const std::string& name,
                                             std::shared_ptr<platform::midi::OutputWire>& wire) override;
    platform::midi::MidiResult injectedFailure(platform::midi::MidiOperation operation) override;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_inputs;
    std::vector<std::string> m_outputs;
    bool m_failCaps = false;
    std::atomic<int> m_inputListings{0};
};
