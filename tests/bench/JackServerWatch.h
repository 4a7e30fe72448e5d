#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace bench {

// Counts the server's xrun notices, samples its DSP load, and as a witness reads a port itself
// with the least work a client can do: what it misses, the server or the sender dropped.
class JackServerWatch {
public:
    // Waits up to ten seconds for the server.
    JackServerWatch();
    ~JackServerWatch();
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    bool running() const { return m_client != nullptr; }
    bool witness(const std::string& port);
    int xruns() const { return m_xruns.load(); }
    void sampleLoad();
    float maxLoad() const { return m_maxLoad; }
    void startCounting() { m_counting = true; }
    void stopCounting() { m_counting = false; }

    std::atomic<std::uint64_t> controlChanges{0};
    std::atomic<std::uint64_t> clocks{0};
    std::atomic<std::uint64_t> sysExBytes{0};

private:
    static int onXrun(void* self);
    static int onProcess(jack_nframes_t frames, void* self);

    jack_client_t* m_client = nullptr;
    jack_port_t* m_port = nullptr;
    std::atomic<int> m_xruns{0};
    std::atomic<bool> m_counting{false};
    float m_maxLoad = 0;
};

} // namespace bench
