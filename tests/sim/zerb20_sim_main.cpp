// zerb20-sim: the box simulator on JACK MIDI ports, so that end-to-end tests drive the
// program's real MIDI path across two processes. It prints "ready" once its ports exist and
// runs until SIGINT or SIGTERM, until a vanish fault takes its ports away, or (--stdin) until
// its standard input closes; then, with --report-memory, it prints its settings memory. With
// --write-firmware it only writes a firmware file to try the update with.

#include "tests/sim/SimFirmwareFile.h"
#include "tests/sim/SimOptions.h"
#include "tests/sim/SimulatedBox.h"

#include <RtMidi.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

class JackPort : public sim::BoxPort {
public:
    explicit JackPort(RtMidiOut& out) : m_out(out) {}
    void Send(const std::vector<std::uint8_t>& message) override { m_out.sendMessage(&message); }
    void Vanish() override { g_stop = true; }

private:
    RtMidiOut& m_out;
};

void OnHostMessage(double, std::vector<unsigned char>* message, void* sim) {
    if (message && !message->empty())
        static_cast<sim::SimulatedBox*>(sim)->FromHost(message->data(), message->size());
}

// The program's folder may not exist yet: it is made by the program's first build.
int WriteFirmwareFile(const std::filesystem::path& path) {
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary);
    file << sim::SimFirmwareFile::HexText();
    file.close();
    if (!file) {
        std::cerr << "cannot write " << path.string() << "\n";
        return 2;
    }
    std::cout << "wrote " << path.string() << std::endl;
    return 0;
}

// One line, two hex digits a byte, for the parent process to compare.
void ReportMemory(const sim::ZerbBox& box) {
    static const char kDigits[] = "0123456789abcdef";
    std::string line = "memory ";
    for (const std::uint8_t byte : box.Memory()) {
        line += kDigits[byte >> 4];
        line += kDigits[byte & 0xF];
    }
    std::cout << line << std::endl;
}

} // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << sim::kSimUsage;
        return 0;
    }
    if (auto error = sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::cerr << *error << "\n" << sim::kSimUsage;
        return 2;
    }
    if (!options.firmwareFile.empty())
        return WriteFirmwareFile(options.firmwareFile);
    sim::ZerbBox box(options.config);
    for (const sim::FaultRule& rule : options.faults)
        box.AddFault(rule);
    for (const auto& [channel, reading] : options.analog)
        box.SetAnalog(channel, reading);
    if (!options.memoryFile.empty()) {
        std::ifstream file(options.memoryFile, std::ios::binary);
        if (!file) {
            std::cerr << "cannot read " << options.memoryFile << "\n";
            return 2;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        box.SetMemory(bytes);
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    try {
        RtMidiIn in(RtMidi::UNIX_JACK, options.clientName);
        RtMidiOut out(RtMidi::UNIX_JACK, options.clientName + "-out");
        JackPort port(out);
        sim::SimulatedBox simulated(box, port, options.wire);
        in.ignoreTypes(false, true, true);
        in.setCallback(&OnHostMessage, &simulated);
        in.openVirtualPort("in");
        out.openVirtualPort("out");
        std::cout << "ready" << std::endl;
        std::thread stdinWatch;
        if (options.quitOnStdinEof)
            stdinWatch = std::thread([] {
                char c = 0;
                while (std::cin.get(c)) {
                }
                g_stop = true;
            });
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stdinWatch.joinable())
            stdinWatch.detach();
        in.cancelCallback();
        in.closePort();
        out.closePort();
        // RtMidi frees its JACK output ring before closing the client: let a cycle under way end.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (options.reportMemory)
            ReportMemory(box);
    } catch (const RtMidiError& error) {
        std::cerr << "zerb20-sim: " << error.getMessage() << "\n";
        return 1;
    }
    return 0;
}
