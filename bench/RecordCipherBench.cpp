/*
 * Measures the record key's cipher at two levels: XXTEA over a word buffer in place, and string
 * encryption and decryption on text of the same size. The engine and encryption benchmarks sum
 * their own steady-clock times and pair each iteration with one reference pass, kept out of the
 * reported time by pausing, then divide the two sums. The engine benchmark also uses its paired
 * buffer to check that both loops give the same words.
 */
#include "data/Util.h"
#include "engine/base/Xxtea.h"
#include "record/RecordSection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Enciphering 64 KiB: the engine's XXTEA, and the whole record cipher (packing, XXTEA, Base64), each against a
// plain reference XXTEA loop over the same words. Aim: the engine's XXTEA within 1.2 of the reference.
namespace {

constexpr size_t kBytes = 64 * 1024;
constexpr size_t kWords = kBytes / 4;

// The published encoding loop, written out plainly.
void referenceEncrypt(uint32_t* v, size_t n, const uint32_t k[4]) {
    constexpr uint32_t delta = 0x9e3779b9;
    // Short inputs get more rounds: 16,384 words give 6 + 0 = 6, while 2 words would give 6 + 26 =
    // 32. n must not be 0, which would divide by zero.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y = 0;
    do {
        sum += delta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        // p outlives the loop because the last word needs it: it ends at n - 1 and picks that
        // word's key entry, with the already changed v[0] as neighbour.
        for (; p < n - 1; p++) {
            y = v[p + 1];
            z = v[p] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)));
    } while (--rounds);
}

std::vector<uint32_t> sampleWords() {
    std::vector<uint32_t> words(kWords);
    for (size_t i = 0; i < kWords; ++i) {
        // The cast keeps the low 32 bits: i = 2 gives 5308871522 - 4294967296 = 1013904226. The
        // fill is deterministic, so two calls return equal buffers.
        words[i] = static_cast<uint32_t>(i * 2654435761u);
    }
    return words;
}

std::string sampleText() {
    std::string text(kBytes, ' ');
    for (size_t i = 0; i < kBytes; ++i) {
        // Cycles from '!' (33) to 'z' (122), so the text is printable ASCII without a zero byte.
        text[i] = static_cast<char>('!' + i % 90);
    }
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the reference loop interleaved with the measured work so both see the same machine state.
double timeReference(std::vector<uint32_t>& words, const engine::xxtea::Key& key) {
    const auto start = std::chrono::steady_clock::now();
    referenceEncrypt(words.data(), words.size(), key.data());
    benchmark::DoNotOptimize(words.data());
    return secondsSince(start);
}

void BM_ReferenceXxtea(benchmark::State& state) {
    auto words = sampleWords();
    const auto key = engine::xxtea::keyFromBytes(Koboru::kRecordKey, 32);
    for (auto _ : state) {
        referenceEncrypt(words.data(), words.size(), key.data());
        benchmark::DoNotOptimize(words.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void BM_EngineXxtea(benchmark::State& state) {
    auto words = sampleWords();
    auto referenceWords = sampleWords();
    const auto key = engine::xxtea::keyFromBytes(Koboru::kRecordKey, 32);
    double engineSeconds = 0;
    double referenceSeconds = 0;
    // Both buffers start equal and get one pass each per iteration, so they must still match after
    // the loop, however many iterations ran. An extra pass on either side would break the
    // comparison.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::xxtea::encrypt(words.data(), words.size(), key);
        benchmark::DoNotOptimize(words.data());
        engineSeconds += secondsSince(start);
        state.PauseTiming();
        referenceSeconds += timeReference(referenceWords, key);
        state.ResumeTiming();
    }
    if (words != referenceWords) {
        state.SkipWithError("the engine's XXTEA differs from the reference");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
    state.counters["ratio_to_reference"] = referenceSeconds > 0 ? engineSeconds / referenceSeconds : 0;
}

void BM_EncryptString(benchmark::State& state) {
    const std::string text = sampleText();
    auto referenceWords = sampleWords();
    const auto key = engine::xxtea::keyFromBytes(Koboru::kRecordKey, 32);
    double cipherSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The returned temporary is destroyed before the clock is read, so freeing it counts as
        // cipher time.
        benchmark::DoNotOptimize(Util::EncryptString(text, Koboru::kRecordKey));
        cipherSeconds += secondsSince(start);
        state.PauseTiming();
        referenceSeconds += timeReference(referenceWords, key);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
    state.counters["ratio_to_reference"] = referenceSeconds > 0 ? cipherSeconds / referenceSeconds : 0;
}

void BM_DecryptString(benchmark::State& state) {
    const std::string stored = Util::EncryptString(sampleText(), Koboru::kRecordKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Util::DecryptString(stored, Koboru::kRecordKey));
    }
    // Throughput counts the 64 KiB of plain text, not the length of the stored form.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

} // namespace

BENCHMARK(BM_ReferenceXxtea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineXxtea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncryptString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecryptString)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
