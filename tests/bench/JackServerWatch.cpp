/*
 * Opens a JACK client that never starts a server, retrying every 50 ms for up to ten seconds. It
 * then registers one MIDI input port and hooks the xrun and process callbacks before activating.
 * The process callback runs on JACK's thread. Only while counting is on, it adds the control
 * changes, clocks and SysEx bytes of each cycle into atomics that the bench reads afterwards.
 * Xruns are always counted.
 */
#include "tests/bench/JackServerWatch.h"

#include <jack/midiport.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace bench {

JackServerWatch::JackServerWatch() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (m_client == nullptr && std::chrono::steady_clock::now() < until) {
        m_client = jack_client_open("zerb-load-watch", JackNoStartServer, nullptr);
        if (m_client == nullptr)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // With no server answering, nothing is registered and running() reports false.
    if (m_client == nullptr)
        return;
    m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_xrun_callback(m_client, onXrun, this);
    jack_set_process_callback(m_client, onProcess, this);
    jack_activate(m_client);
}

JackServerWatch::~JackServerWatch() {
    if (m_client != nullptr)
        jack_client_close(m_client);
}

bool JackServerWatch::witness(const std::string& port) {
    return jack_connect(m_client, port.c_str(), jack_port_name(m_port)) == 0;
}

void JackServerWatch::sampleLoad() {
    // m_maxLoad is a plain float, updated only from the caller's thread on each sample.
    m_maxLoad = std::max(m_maxLoad, jack_cpu_load(m_client));
}

int JackServerWatch::onXrun(void* self) {
    static_cast<JackServerWatch*>(self)->m_xruns.fetch_add(1);
    return 0;
}

int JackServerWatch::onProcess(jack_nframes_t frames, void* arg) {
    auto& self = *static_cast<JackServerWatch*>(arg);
    void* buffer = jack_port_get_buffer(self.m_port, frames);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    // m_counting is tested for each event, so stopCounting takes effect partway through a cycle.
    for (std::uint32_t i = 0; i < count && self.m_counting; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0)
            continue;
        if ((event.buffer[0] & 0xF0) == 0xB0)
            self.controlChanges.fetch_add(1, std::memory_order_relaxed);
        else if (event.buffer[0] == 0xF8)
            self.clocks.fetch_add(1, std::memory_order_relaxed);
        else if (event.buffer[0] == 0xF0 || event.buffer[0] < 0x80)
            self.sysExBytes.fetch_add(event.size, std::memory_order_relaxed);
    }
    return 0;
}

} // namespace bench
