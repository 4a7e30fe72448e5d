// Loading a firmware file: a full-size image is about 5,400 records and should load well under
// 50 ms; the time grows linearly with the file (see the reported complexity).
#include "firmware/CHexFile.h"
#include "firmware/CUserPrompt.h"

#include "HexText.h"
#include "TempFile.h"

#include <benchmark/benchmark.h>

namespace {
class SilentPrompt : public CUserPrompt {
public:
    void ShowMessage(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&) override { return false; }
    int messages = 0;
};

void BM_LoadHexImage(benchmark::State& state) {
    const auto end = static_cast<uint32_t>(state.range(0));
    const TempFile file(HexText::Span(0, end, HexText::FullImageByte) + HexText::End() + "\n");
    CPicDevice device;
    device.Init24FJ64GB002();
    SilentPrompt prompt;
    for (auto _ : state) {
        CHexFile hex(prompt);
        if (!hex.Load(file.Path(), device))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(hex.m_Code.data());
    }
    state.SetComplexityN(end / 16);
    state.counters["records"] = static_cast<double>(end / 16);
}
} // namespace

BENCHMARK(BM_LoadHexImage)
    ->Arg(0x153F0 / 8)
    ->Arg(0x153F0 / 4)
    ->Arg(0x153F0 / 2)
    ->Arg(0x153F0)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
