// The settings text: writing and reading a full object, and reading 10 MB of damaged text.
// The reader must stay linear: compare the damaged runs' bytes_per_second with the full
// object's (within a factor of 2).
#include <string>

#include <benchmark/benchmark.h>

#include "settings/EEPROM_DATA_V2.h"

namespace {

// Every field set and every list full, so the text is as long as a real file gets.
EEPROM_DATA_V2 FullObject() {
    EEPROM_DATA_V2 settings;
    settings.SetDefaults();
    settings.SetMIDISendDelay(17);
    settings.SetZerbMode(3);
    for (uint8_t c = 0; c < 2; ++c) {
        settings.SetExprChnl(c, 9);
        settings.SetExprCC(c, 201);
        for (uint8_t s = 0; s < 2; ++s) {
            settings.SetFSOpMode(c, s, 8);
            settings.SetFSValue(c, s, 123);
            settings.SetOnCount(c, s, settings.GetMaxOnBytes(c, s));
            settings.SetOffCount(c, s, settings.GetMaxOffBytes(c, s));
            for (uint8_t k = 0; k < settings.GetMaxOnBytes(c, s); ++k) {
                settings.SetOnByte(c, s, k, static_cast<uint8_t>(0x90 + k));
                settings.SetOffByte(c, s, k, static_cast<uint8_t>(0x80 + k));
            }
        }
    }
    for (uint8_t k = 0; k < 6; ++k) {
        settings.SetChXlat(k, 1, 1, k, 15 - k);
        settings.SetCcXlat(k, 3, 7, 1, 2, 3, 100, 101);
        const FILTER_REC filters{0xFFFF, 0x1234, 0x8001, 0x00FF, 0xFF00, 0x5555, 0x7F, 0};
        settings.SetFilters(k, &filters);
    }
    return settings;
}

constexpr size_t kDamagedSize = 10 * 1024 * 1024;

std::string Repeat(const std::string& head, const std::string& piece, const std::string& tail) {
    std::string text = head;
    text.reserve(kDamagedSize + tail.size());
    while (text.size() + piece.size() <= kDamagedSize)
        text += piece;
    return text + tail;
}

// Kinds of damage that could make a tag finder slow: openings that never close, one element
// that holds almost everything, an endless list, noise full of tag starts, nothing but tag starts, and blocks nested so
// that every lookup searches the whole text.
std::string DamagedText(int64_t kind) {
    switch (kind) {
    case 0:
        return Repeat("<ZERB20>", "<CONTROLS><CONTROL><SWITCH><ONBYTES><ONBYTE><data>1 ", "");
    case 1:
        return Repeat("<ZERB20><CONTROLS>", "<CONTROL><ExprChnl>1</ExprChnl><SWITCH><FSValue>2",
                      "</CONTROL></CONTROLS>");
    case 2:
        return Repeat("<ZERB20><CONTROLS><CONTROL><SWITCH><ONBYTES>", "<ONBYTE><data>7</data></ONBYTE>\r\n",
                      "</ONBYTES></SWITCH></CONTROL></CONTROLS>");
    case 3:
        return Repeat("<ZERB20>", "<CONT</CH_<CC_XLAT <data <<<</ </x> zz\r\n", "");
    case 4:
        return Repeat("<ZERB20>", "<", "");
    default:
        // Every block and record encloses the whole text, so each lookup sees all of it.
        return Repeat(
            "<ZERB20><CC_XLATS><CC_XLAT><CH_XLATS><CH_XLAT><CONTROLS><CONTROL><SWITCH><ONBYTES><OFFBYTES>",
            "<ONBYTE><OFFBYTE><data>7</data>\r\n",
            "</OFFBYTES></ONBYTES></SWITCH></CONTROL></CONTROLS></CH_XLAT></CH_XLATS></CC_XLAT></CC_XLATS>");
    }
}

void BM_ToXml_Full(benchmark::State& state) {
    EEPROM_DATA_V2 settings = FullObject();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = settings.ToXml();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ToXml_Full);

void BM_FromXml_Full(benchmark::State& state) {
    const std::string text = FullObject().ToXml();
    EEPROM_DATA_V2 settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.FromXml(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FromXml_Full);

void BM_FromXml_Damaged10MB(benchmark::State& state) {
    const std::string text = DamagedText(state.range(0));
    EEPROM_DATA_V2 settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.FromXml(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FromXml_Damaged10MB)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
