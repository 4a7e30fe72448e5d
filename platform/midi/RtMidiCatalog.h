#pragma once

#include <RtMidi.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::midi {

extern const char* const kRtMidiClientName;

// One port as RtMidi lists it, with the name the user sees (marked with its API).
struct RtMidiPort {
    RtMidi::Api api;
    unsigned int index;
    std::string rawName;
    std::string displayName;
};

// Lists RtMidi's ports, ALSA first, then JACK. An API that cannot be opened contributes no
// ports and says nothing: ALSA is tried only when its sequencer device can be opened (RtMidi
// throws there and does not fall back), JACK only while a client of ours is with a server (RtMidi's
// JACK objects do not throw without a server but print on every call).
class RtMidiCatalog {
public:
    RtMidiCatalog();
    ~RtMidiCatalog();

    std::vector<RtMidiPort> inputs();
    std::vector<RtMidiPort> outputs();
    bool present(bool input, RtMidi::Api api, const std::string& rawName);

    static std::string markedName(RtMidi::Api api, const std::string& rawName);
    // A one-off probe, for tests that need a server.
    static bool jackServerRunning();
    static std::string uniqueJackClient();
    // Connects two JACK ports by their full names; false when either is gone.
    bool connectJack(const std::string& source, const std::string& destination);
    static bool alsaAvailable();
    // How many JACK servers went away under our clients so far (a count, not a state).
    unsigned jackServersLost() const { return m_jackServersLost.load(); }
    // Swallows RtMidi's own error reports; the caller looks at results instead.
    static void ignoreErrors(RtMidiError::Type type, const std::string& text, void* userData);

private:
    struct Lister {
        std::unique_ptr<RtMidiIn> in;
        std::unique_ptr<RtMidiOut> out;
    };
    std::vector<RtMidiPort> list(bool input);
    void listApi(bool input, RtMidi::Api api, Lister& lister, std::vector<RtMidiPort>& ports);
    bool ensureLister(RtMidi::Api api, Lister& lister);
    bool jackAlive();
    static void onJackShutdown(void* catalog);

    std::mutex m_mutex;
    Lister m_alsa;
    Lister m_jack;
    // One client of ours stays with the server to tell whether it runs and to connect ports:
    // opening a client per question overloads a busy server.
    void* m_jackClient = nullptr;
    std::atomic<bool> m_jackShutDown{false};
    std::atomic<unsigned> m_jackServersLost{0};
};

} // namespace platform::midi
