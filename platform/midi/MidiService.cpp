#include "platform/midi/MidiService.h"

#include "platform/midi/RtMidiBackend.h"

#include <mutex>

namespace platform::midi {

namespace {

struct ServiceState {
    std::mutex mutex;
    std::shared_ptr<MidiBackend> backend;
};

// Built on first use rather than as a global of this file: C++ orders the destruction of
// globals only within one file, and a device that is still open at exit (the link's is a global
// of another library) must close on a service that still knows it. Built on first use, the state
// is destroyed after every static object whose construction completed after it, and every device
// touches it in its constructor. Destroying it closes the real backend's ports and JACK clients.
ServiceState& state() {
    static ServiceState s_state;
    return s_state;
}

} // namespace

void MidiService::ensureBuilt() {
    state();
}

std::shared_ptr<MidiBackend> MidiService::backend() {
    ServiceState& service = state();
    std::lock_guard lock(service.mutex);
    if (!service.backend)
        service.backend = std::make_shared<RtMidiBackend>();
    return service.backend;
}

std::shared_ptr<MidiBackend> MidiService::setBackend(std::shared_ptr<MidiBackend> backend) {
    ServiceState& service = state();
    std::lock_guard lock(service.mutex);
    std::shared_ptr<MidiBackend> previous = std::move(service.backend);
    service.backend = std::move(backend);
    return previous;
}

} // namespace platform::midi
