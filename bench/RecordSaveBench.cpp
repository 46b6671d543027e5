/*
 * Fills the shared game record with a large fixed data set, times six save calls per iteration,
 * then drops the instance and checks that a newly obtained one has the full bag. main points the
 * engine's writable path at a fresh temporary directory before the benchmarks first touch the
 * record, and deletes it at the end.
 */
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "record/GameRecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Saving every record section of a well-used save (1,000 bag items, 1,000 system items): each save is one
// deciphered-JSON build, one encipherment and one store transaction. Aim: under 5 ms for all six.
namespace {

constexpr int kBagItems = 1000;
constexpr int kSystemItems = 1000;

void fillRecord(Koboru::GameRecord& record) {
    for (int i = 0; i < kBagItems; ++i) {
        const int id = 1000 + i;
        // Ids run from 1000 to 1999; the second value cycles 1 to 9 and the third is 1 on every
        // third item. i = 10 gives {1010, 2, 0}.
        record.bag[id] = {id, 1 + i % 9, i % 3 == 0 ? 1 : 0};
    }
    for (int i = 0; i < kSystemItems; ++i) {
        record.systemItem["prairiemission" + std::to_string(i) + "-" + std::to_string(i % 7)] = i;
    }
    for (int i = 0; i < 40; ++i) {
        record.roomLayout.push_back({2000 + i, 10.5f * i, 3.25f * i});
        record.quest[std::to_string(100 + i)] = i % 5;
    }
    record.money = 123456;
}

void BM_SaveEverySection(benchmark::State& state) {
    auto& record = Koboru::GameRecord::getInstance();
    fillRecord(record);
    for (auto _ : state) {
        record.SaveBag();
        record.SaveRoomConfig();
        record.SaveQuest();
        record.SaveSystemItem();
        record.SaveMiscRecord();
        record.SaveTimeRecord();
    }
    Koboru::GameRecord::destroyInstance();
    if (Koboru::GameRecord::getInstance().bag.size() != kBagItems) {
        state.SkipWithError("the saved bag did not load back");
    }
    Koboru::GameRecord::destroyInstance();
}

} // namespace

BENCHMARK(BM_SaveEverySection)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::setLogThreshold(engine::LogLevel::Error);
    std::string directory = (std::filesystem::temp_directory_path() / "koboru-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string has to be writable and holds the real name
    // afterwards.
    if (::mkdtemp(directory.data()) == nullptr) {
        return 1;
    }
    engine::FileUtils::getInstance().setWritablePath(directory + "/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The store instance goes first, while its directory still exists. A failed removal only sets
    // ec and does not change the exit code.
    engine::UserDefault::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
    return 0;
}
