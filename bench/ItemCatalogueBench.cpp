/*
 * Times the item catalogue's loading against a plain rapidjson parse of one generated JSON text.
 * Both benchmarks take the text before their loops, so building it is not timed. The load
 * benchmark also parses the text itself in each iteration while the library's timer is paused, and
 * it keeps its own two sums of seconds. Their quotient is reported as a counter, so both sides of
 * the ratio come from the same run.
 */
#include "data/ItemHelper.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <chrono>
#include <string>

// Loading the item catalogue against a bare parse of the same text: the catalogue's own work (records, lists,
// the id map) should stay within the cost of parsing once more.
namespace {

constexpr int kItemCount = 5000;

// Built on the first call and kept for the whole process, so the returned reference stays valid
// and both benchmarks read the same bytes.
const std::string& catalogueText() {
    static const std::string text = [] {
        static const char* const types[] = {"item", "furniture", "wallpaper", "clothes-hat", "clothes-neck", "food"};
        static const char* const regions[] = {"tapir", "japandesu", "prairie"};
        static const char* const places[] = {"mall", "craft", ""};
        std::string out = "{";
        for (int i = 0; i < kItemCount; ++i) {
            const int id = 1000 + i;
            // The comma goes before each record but the first, since JSON allows none after the
            // last.
            out += (i ? ",\n" : "\n");
            // The material's item id wraps inside the generated range of 1000 to 5999, so it names
            // an item of this same text: i = 1000 gives 1000 + 7000 % 5000 = 3000.
            out += "\"" + std::to_string(id) + "\": {\"name\": \"Item number " + std::to_string(id) +
                   "\", \"type\": \"" + types[i % 6] + "\", \"picture\": \"item_" + std::to_string(id) +
                   ".png\", \"origin_size\": 1.25, \"display_size\": 0.5, \"value\": " + std::to_string(i % 500) +
                   ", \"region\": \"" + regions[i % 3] + "\", \"desc\": \"A plain description of item " +
                   std::to_string(id) +
                   " for the collection book.\", \"material\": \"I:" + std::to_string(1000 + (i * 7) % kItemCount) +
                   ":2,M:0:50\", \"material_mall\": \"M:0:" + std::to_string(100 + i % 300) +
                   "\", \"sell_location\": \"" + places[i % 3] +
                   "\", \"is_drop_from_level\": " + (i % 4 ? "false" : "true") +
                   ", \"collection_book\": " + (i % 2 ? "true" : "false") + "}";
        }
        out += "\n}";
        return out;
    }();
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BareParse(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadItemCatalogue(benchmark::State& state) {
    const std::string& text = catalogueText();
    double loadSeconds = 0;
    double parseSeconds = 0;
    for (auto _ : state) {
        // The reset stays out of both the library's timing and loadSeconds, whose clock starts
        // after it.
        state.PauseTiming();
        ItemHelper::Reset();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ItemHelper::LoadFromString(text));
        loadSeconds += secondsSince(start);

        // The comparison parse runs with the library's timer paused, so it counts towards the
        // ratio and not towards the reported load time.
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
        parseSeconds += secondsSince(start);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Looks up the last generated id, 5999, so a load that stopped partway through the text is
    // reported as an error too.
    if (ItemHelper::getItemSetting(std::to_string(1000 + kItemCount - 1)).name.empty()) {
        state.SkipWithError("the catalogue did not load");
    }
    // Aim: at most 2.
    state.counters["ratio_to_bare_parse"] = parseSeconds > 0 ? loadSeconds / parseSeconds : 0;
}

} // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadItemCatalogue)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::setLogThreshold(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
