#include "platform/midi/MidiService.h"

#include "platform/midi/RtMidiBackend.h"

#include <mutex>

namespace platform::midi {

namespace {

std::mutex g_backendMutex;
std::shared_ptr<MidiBackend> g_backend;

} // namespace

std::shared_ptr<MidiBackend> MidiService::backend() {
    std::lock_guard lock(g_backendMutex);
    if (!g_backend)
        g_backend = std::make_shared<RtMidiBackend>();
    return g_backend;
}

std::shared_ptr<MidiBackend> MidiService::setBackend(std::shared_ptr<MidiBackend> backend) {
    std::lock_guard lock(g_backendMutex);
    std::shared_ptr<MidiBackend> previous = std::move(g_backend);
    g_backend = std::move(backend);
    return previous;
}

} // namespace platform::midi
