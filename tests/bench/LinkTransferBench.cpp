// Whole transfers through the simulated box with MIDI's wire time and the link's real reply
// timing. Each reports its measured time against the bound the protocol itself sets: every byte
// of request and reply on the wire at 31,250 baud, and each reply seen at the wait's next 75 ms
// test. The ratio shows what the link's own work adds.

#include "link/CMIDICommunicator.h"
#include "link/ReplyTiming.h"
#include "link/SysExProtocol.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/WireModel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One command: its request and reply on the wire, seen at the first test after both.
double CommandBoundSeconds(std::size_t requestBytes, std::size_t replyBytes) {
    const double wire =
        std::chrono::duration<double>(sim::WireModel::TimeFor(requestBytes + replyBytes)).count();
    const double pause = g_replyTiming.pauseMs / 1000.0;
    return std::ceil(wire / pause) * pause;
}

void Report(benchmark::State& state, double measured, double bound, int iterations) {
    state.counters["bound_s"] = bound;
    state.counters["measured_s"] = measured / iterations;
    state.counters["ratio"] = measured / iterations / bound;
}

void BM_SettingsRead254(benchmark::State& state) {
    sim::LoopbackBox box({}, true);
    box.OpenCommunicator();
    std::vector<std::uint8_t> image(254);
    const double bound = 8 * CommandBoundSeconds(10, READ_MEMORY_REPLY_LENGTH);
    // The first window of the process loads fonts and style once; that is start-up, not transfer.
    g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size()));
    double measured = 0;
    int iterations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!g_communicator.ReadMemory(image.data(), static_cast<std::uint16_t>(image.size())))
            state.SkipWithError("settings read failed");
        measured += std::chrono::duration<double>(Clock::now() - start).count();
        ++iterations;
    }
    Report(state, measured, bound, iterations);
}
BENCHMARK(BM_SettingsRead254)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FlashWriteAndReadBack300Rows(benchmark::State& state) {
    sim::LoopbackBox box({.mode = sim::BoxMode::Bootloader}, true);
    box.OpenCommunicator();
    constexpr int kRows = 300;
    constexpr std::uint32_t kFirstRow = 0x1400;
    const double bound = kRows * (CommandBoundSeconds(READ_FLASH_REPLY_LENGTH, ECHO_REPLY_LENGTH) +
                                  CommandBoundSeconds(16, READ_FLASH_REPLY_LENGTH));
    std::array<std::uint8_t, 256> row{};
    std::array<std::uint8_t, 256> read{};
    double measured = 0;
    int iterations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int r = 0; r < kRows; ++r) {
            row.fill(static_cast<std::uint8_t>(r));
            const std::uint32_t address = kFirstRow + 128u * r;
            if (!g_communicator.WriteFlashRow(address, row.data()) ||
                !g_communicator.ReadFlashRow(address, read.data()))
                state.SkipWithError("flash row failed");
        }
        measured += std::chrono::duration<double>(Clock::now() - start).count();
        ++iterations;
    }
    Report(state, measured, bound, iterations);
}
BENCHMARK(BM_FlashWriteAndReadBack300Rows)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
