// A full-size firmware update (300 rows) through the simulated box with MIDI's 31,250-baud wire
// and the link's real 75/1000 ms reply polling. Reported beside the time: the wire-time floor
// (every byte of every request and reply crossing the wire) and the bound the 75 ms polling
// sets (each reply noticed at the first poll after it has arrived). The update's own overhead
// should keep the time within 5% of the polling bound.
#include "firmware/CFirmwareUpdate.h"
#include "firmware/CUpdateProgress.h"
#include "firmware/CUserPrompt.h"
#include "firmware/CommunicatorFlashLink.h"
#include "link/CMIDICommunicator.h"
#include "link/ReplyTiming.h"
#include "link/SysExProtocol.h"
#include "tests/sim/LoopbackBox.h"
#include "tests/sim/WireModel.h"

#include "HexText.h"
#include "TempFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {
class AnswerNo : public CUserPrompt {
public:
    void ShowMessage(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&) override { return false; }
    int messages = 0;
};

class NoProgress : public CUpdateProgress {
public:
    void SetRange(int) override {}
    void SetPos(int) override {}
};

std::size_t ReplyLength(uint8_t command) {
    switch (command) {
    case CMD_READ_FLASH:
        return READ_FLASH_REPLY_LENGTH;
    case CMD_GET_VERSION:
        return VERSION_REPLY_LENGTH;
    default:
        return ECHO_REPLY_LENGTH;
    }
}

void BM_FullUpdateOverTheWire(benchmark::State& state) {
    const TempFile file(HexText::FullImage());
    for (auto _ : state) {
        sim::LoopbackBox box({.mode = sim::BoxMode::Bootloader}, true);
        box.OpenCommunicator();
        CommunicatorFlashLink link(g_communicator);
        AnswerNo prompt;
        NoProgress progress;
        const auto start = std::chrono::steady_clock::now();
        const CFirmwareUpdate::Outcome outcome = CFirmwareUpdate(link, prompt, progress).Run(file.Path());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (outcome.errors != 0 || prompt.messages != 0)
            state.SkipWithError("the update failed");

        double wire = 0;
        double polling = 0;
        const double poll = g_replyTiming.pauseMs / 1000.0;
        for (const auto& request : box.Box().Requests()) {
            const double exchange =
                std::chrono::duration<double>(
                    sim::WireModel::TimeFor(request.size() + ReplyLength(request[SYSEX_CMD_POS])))
                    .count();
            wire += exchange;
            polling += std::ceil(exchange / poll) * poll;
        }
        state.counters["seconds"] = seconds;
        state.counters["wire_floor_s"] = wire;
        state.counters["polling_bound_s"] = polling;
        state.counters["ratio_to_wire"] = seconds / wire;
        state.counters["ratio_to_polling"] = seconds / polling;
        state.counters["requests"] = static_cast<double>(box.Box().Requests().size());
    }
}
} // namespace

BENCHMARK(BM_FullUpdateOverTheWire)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
