// A second process for the real-port input tests: a JACK client "<client>-src" with one MIDI
// output "out". Each line on its standard input is one event in hex ("F0 6F 10 F7"), written in
// the next process cycle that has room, in order, several to a cycle. Prints "ready" once the port
// exists; ends when its standard input closes.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Peer {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* queue = nullptr; // events, each a 32-bit length and its bytes
};

int process(jack_nframes_t frames, void* arg) {
    auto& peer = *static_cast<Peer*>(arg);
    void* buffer = jack_port_get_buffer(peer.port, frames);
    jack_midi_clear_buffer(buffer);
    std::uint32_t length = 0;
    while (jack_ringbuffer_peek(peer.queue, reinterpret_cast<char*>(&length), sizeof length) ==
               sizeof length &&
           jack_ringbuffer_read_space(peer.queue) >= sizeof length + length) {
        if (jack_midi_max_event_size(buffer) < length)
            break; // the next cycle takes it
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, length);
        if (data == nullptr)
            break;
        jack_ringbuffer_read_advance(peer.queue, sizeof length);
        jack_ringbuffer_read(peer.queue, reinterpret_cast<char*>(data), length);
    }
    return 0;
}

std::vector<std::uint8_t> parseHex(const std::string& line) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(line);
    unsigned value = 0;
    while (in >> std::hex >> value)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " CLIENT-NAME\n";
        return 2;
    }
    Peer peer;
    const std::string name = std::string(argv[1]) + "-src";
    peer.client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
    if (peer.client == nullptr) {
        std::cerr << "no JACK server\n";
        return 1;
    }
    peer.queue = jack_ringbuffer_create(1 << 20);
    peer.port = jack_port_register(peer.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (peer.port == nullptr || jack_set_process_callback(peer.client, process, &peer) != 0 ||
        jack_activate(peer.client) != 0) {
        std::cerr << "cannot start the JACK client\n";
        return 1;
    }
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        const std::vector<std::uint8_t> event = parseHex(line);
        if (event.empty())
            continue;
        const auto length = static_cast<std::uint32_t>(event.size());
        while (jack_ringbuffer_write_space(peer.queue) < sizeof length + length)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        jack_ringbuffer_write(peer.queue, reinterpret_cast<const char*>(&length), sizeof length);
        jack_ringbuffer_write(peer.queue, reinterpret_cast<const char*>(event.data()), length);
    }
    jack_deactivate(peer.client);
    jack_client_close(peer.client);
    jack_ringbuffer_free(peer.queue);
    return 0;
}
