#pragma once

#include <jack/jack.h>

#include <atomic>
#include <string>
#include <unistd.h>

namespace miditest {

// Counts the cycles the JACK server reports missed (xruns): in such a cycle the server drops the
// MIDI events of the clients that missed it, which no code of ours can help.
class JackXrunCounter {
public:
    JackXrunCounter() {
        const std::string name = "zerb-xruns-" + std::to_string(::getpid());
        m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (m_client == nullptr)
            return;
        jack_set_xrun_callback(m_client, onXrun, &m_count);
        jack_activate(m_client);
    }
    ~JackXrunCounter() {
        if (m_client != nullptr)
            jack_client_close(m_client);
    }
    JackXrunCounter(const JackXrunCounter&) = delete;
    JackXrunCounter& operator=(const JackXrunCounter&) = delete;

    bool watching() const { return m_client != nullptr; }
    int count() const { return m_count.load(); }

private:
    static int onXrun(void* count) {
        static_cast<std::atomic<int>*>(count)->fetch_add(1);
        return 0;
    }

    jack_client_t* m_client = nullptr;
    std::atomic<int> m_count{0};
};

} // namespace miditest
