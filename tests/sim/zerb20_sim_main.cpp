// zerb20-sim: the box simulator on JACK MIDI ports, so that end-to-end tests drive the
// program's real MIDI path across two processes. It prints "ready" once its ports exist and
// runs until SIGINT or SIGTERM, until a vanish fault takes its ports away, or (--stdin) until
// its standard input closes. With --write-firmware it only writes a firmware file to try the
// update with. What the --report-... options ask for is printed once it stops.

#include "tests/sim/ReplyShape.h"
#include "tests/sim/SimFirmwareFile.h"
#include "tests/sim/SimOptions.h"
#include "tests/sim/SimulatedBox.h"

#include "link/SysExProtocol.h"

#include <RtMidi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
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

// Each event of the reply's shape is one JACK MIDI event.
class JackPort : public sim::BoxPort {
public:
    JackPort(RtMidiOut& out, sim::ReplyShape shape) : m_out(out), m_shape(shape) {}
    void Send(const std::vector<std::uint8_t>& message) override {
        for (const std::vector<std::uint8_t>& event : sim::ShapeReply(m_shape, message))
            m_out.sendMessage(&event);
    }
    void Vanish() override { g_stop = true; }

private:
    RtMidiOut& m_out;
    const sim::ReplyShape m_shape;
};

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t most) {
    std::string hex;
    for (std::size_t i = 0; i < bytes.size() && i < most; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
    }
    return hex;
}

// A request equal to the one before it is one the host sent again; each is named by its first
// bytes (header, marker, command and the first parameters).
void ReportRequests(const sim::ZerbBox& box) {
    const std::vector<std::vector<std::uint8_t>> requests = box.Requests();
    std::vector<std::string> again;
    for (std::size_t i = 1; i < requests.size(); ++i)
        if (requests[i] == requests[i - 1])
            again.push_back("again " + std::to_string(i) + " " + Hex(requests[i], 14));
    std::cout << "requests " << requests.size() << " repeated " << again.size() << std::endl;
    for (const std::string& line : again)
        std::cout << line << std::endl;
}

void ReportMemory(const sim::ZerbBox& box) {
    const auto memory = box.Memory();
    std::cout << "memory " << Hex({memory.begin(), memory.end()}, memory.size()) << std::endl;
}

void ReportFlash(const sim::ZerbBox& box) {
    std::cout << "flash erased-pages " << box.ErasedPages() << " written-rows "
              << box.AddressesRequested(CMD_WRITE_FLASH).size() << " read-rows "
              << box.AddressesRequested(CMD_READ_FLASH).size() << " verified " << (box.Verified() ? 1 : 0)
              << std::endl;
}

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
        JackPort port(out, options.replyShape);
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
    } catch (const RtMidiError& error) {
        std::cerr << "zerb20-sim: " << error.getMessage() << "\n";
        return 1;
    }
    if (options.reportRequests)
        ReportRequests(box);
    if (options.reportMemory)
        ReportMemory(box);
    if (options.reportFlash)
        ReportFlash(box);
    return 0;
}
