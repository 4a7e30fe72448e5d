#include "platform/midi/RtMidiCatalog.h"

#include <jack/jack.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

namespace platform::midi {

const char* const kRtMidiClientName = "ZERB-20 Assistant";

namespace {

void silentJack(const char*) {}

// libjack prints connection failures itself; the probe must stay quiet.
void silenceJack() {
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(silentJack);
        jack_set_info_function(silentJack);
    });
}

} // namespace

RtMidiCatalog::RtMidiCatalog() {
    silenceJack();
}

RtMidiCatalog::~RtMidiCatalog() {
    m_jack.in.reset();
    m_jack.out.reset();
    if (m_jackClient != nullptr)
        jack_client_close(static_cast<jack_client_t*>(m_jackClient));
}

void RtMidiCatalog::ignoreErrors(RtMidiError::Type, const std::string&, void*) {}

std::string RtMidiCatalog::markedName(RtMidi::Api api, const std::string& rawName) {
    return rawName + (api == RtMidi::UNIX_JACK ? " [JACK]" : " [ALSA]");
}

bool RtMidiCatalog::alsaAvailable() {
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// Clients of one name opened at once from several processes make the JACK server fail some of
// them, so every JACK client of ours has a name of its own.
std::string RtMidiCatalog::uniqueJackClient() {
    static std::atomic<unsigned> next{0};
    return std::string(kRtMidiClientName) + " " + std::to_string(::getpid()) + "." + std::to_string(++next);
}

bool RtMidiCatalog::jackServerRunning() {
    silenceJack();
    jack_status_t status{};
    const std::string name = uniqueJackClient();
    jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
        return false;
    jack_client_close(client);
    return true;
}

void RtMidiCatalog::onJackShutdown(void* catalog) {
    auto* self = static_cast<RtMidiCatalog*>(catalog);
    self->m_jackShutDown = true;
    ++self->m_jackServersLost;
}

// Called under m_mutex. A server that went away is noticed through the shutdown callback; then
// our client and the listers are dropped and a new server is looked for next time.
bool RtMidiCatalog::jackAlive() {
    auto* client = static_cast<jack_client_t*>(m_jackClient);
    if (client != nullptr && m_jackShutDown) {
        jack_client_close(client);
        client = nullptr;
        m_jackClient = nullptr;
        m_jackShutDown = false;
        m_jack.in.reset();
        m_jack.out.reset();
    }
    if (client == nullptr) {
        jack_status_t status{};
        client = jack_client_open(uniqueJackClient().c_str(), JackNoStartServer, &status);
        if (client == nullptr)
            return false;
        jack_on_shutdown(client, onJackShutdown, this);
        jack_activate(client);
        m_jackClient = client;
    }
    return true;
}

bool RtMidiCatalog::connectJack(const std::string& source, const std::string& destination) {
    std::lock_guard lock(m_mutex);
    if (!jackAlive())
        return false;
    const int result =
        jack_connect(static_cast<jack_client_t*>(m_jackClient), source.c_str(), destination.c_str());
    return result == 0 || result == EEXIST;
}

bool RtMidiCatalog::ensureLister(RtMidi::Api api, Lister& lister) {
    if (api == RtMidi::UNIX_JACK ? !jackAlive() : !alsaAvailable()) {
        // A server that went away leaves listers that only print: start afresh next time.
        lister.in.reset();
        lister.out.reset();
        return false;
    }
    if (lister.in && lister.out)
        return true;
    try {
        const bool jack = api == RtMidi::UNIX_JACK;
        lister.in = std::make_unique<RtMidiIn>(api, jack ? uniqueJackClient() : kRtMidiClientName);
        lister.in->setErrorCallback(ignoreErrors);
        lister.out = std::make_unique<RtMidiOut>(api, jack ? uniqueJackClient() : kRtMidiClientName);
        lister.out->setErrorCallback(ignoreErrors);
        return true;
    } catch (const RtMidiError&) {
        lister.in.reset();
        lister.out.reset();
        return false;
    }
}

void RtMidiCatalog::listApi(bool input, RtMidi::Api api, Lister& lister, std::vector<RtMidiPort>& ports) {
    if (!ensureLister(api, lister))
        return;
    try {
        RtMidi& midi = input ? static_cast<RtMidi&>(*lister.in) : static_cast<RtMidi&>(*lister.out);
        const unsigned int count = midi.getPortCount();
        for (unsigned int index = 0; index < count; ++index) {
            std::string name = midi.getPortName(index);
            // Empty: vanished while listing. Our own ports are no devices to pick.
            if (name.empty() || name.rfind(kRtMidiClientName, 0) == 0)
                continue;
            ports.push_back(RtMidiPort{api, index, name, markedName(api, name)});
        }
    } catch (const RtMidiError&) {
    }
}

std::vector<RtMidiPort> RtMidiCatalog::list(bool input) {
    std::lock_guard lock(m_mutex);
    std::vector<RtMidiPort> ports;
    listApi(input, RtMidi::LINUX_ALSA, m_alsa, ports);
    listApi(input, RtMidi::UNIX_JACK, m_jack, ports);
    return ports;
}

std::vector<RtMidiPort> RtMidiCatalog::inputs() {
    return list(true);
}

std::vector<RtMidiPort> RtMidiCatalog::outputs() {
    return list(false);
}

bool RtMidiCatalog::present(bool input, RtMidi::Api api, const std::string& rawName) {
    std::lock_guard lock(m_mutex);
    std::vector<RtMidiPort> ports;
    listApi(input, api, api == RtMidi::UNIX_JACK ? m_jack : m_alsa, ports);
    for (const RtMidiPort& port : ports)
        if (port.rawName == rawName)
            return true;
    return false;
}

} // namespace platform::midi
