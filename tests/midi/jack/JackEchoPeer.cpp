// A second process for the real-port tests: opens RtMidi virtual ports on JACK named
// "<client>-dst:in" and "<client>-src:out", echoes every message from "in" to "out", prints "ready"
// once both exist and ends when its standard input closes.
#include <RtMidi.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

void quiet(RtMidiError::Type, const std::string&, void*) {}

void echo(double, std::vector<unsigned char>* message, void* userData) {
    if (message != nullptr && !message->empty())
        static_cast<RtMidiOut*>(userData)->sendMessage(message);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " CLIENT-NAME\n";
        return 2;
    }
    try {
        const std::string client = argv[1];
        auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client + "-src");
        out->setErrorCallback(quiet);
        out->openVirtualPort("out");
        auto in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client + "-dst");
        in->setErrorCallback(quiet);
        in->ignoreTypes(false, true, true);
        in->setCallback(echo, out.get());
        in->openVirtualPort("in");
        std::cout << "ready" << std::endl;
        for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        }
        in.reset();
        // RtMidi frees its JACK output ring before closing the client: let a cycle under way end.
        out->closePort();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        out.reset();
    } catch (const RtMidiError& e) {
        std::cerr << e.getMessage() << "\n";
        return 1;
    }
    return 0;
}
