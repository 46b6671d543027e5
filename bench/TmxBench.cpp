// Loading a level-sized map (2,000 x 20 tiles, two base64+zlib layers and one CSV layer, a tileset with tile
// properties and an object group) through the map-info reader, against the least work that yields the same cells:
// reading the file, a pugixml parse, base64 decoding and inflating the compressed layers and converting the CSV
// numbers. The ratio of the two is printed at the end; the aim is at most 1.5.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Base64.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

// The generator and the bare decoders both size their layers from these: 2000 x 20 is 40,000
// cells, or 160,000 bytes at four bytes a cell.
constexpr int kWidth = 2000;
constexpr int kHeight = 20;
constexpr int kObjects = 300;

// The sequence depends on the seed alone, so each run measures the same map. The roll is the
// state's top byte, 0 to 255: values below 170 leave the cell empty, and the other 86 of 256 give
// tile ids 1 to 60.
std::vector<uint32_t> makeCells(uint32_t seed) {
    std::vector<uint32_t> cells(static_cast<size_t>(kWidth) * kHeight);
    uint32_t state = seed;
    for (auto& cell : cells) {
        state = state * 1664525u + 1013904223u;
        const uint32_t roll = state >> 24;
        // About a third of the cells hold a tile, some of them mirrored, as in a side-scrolling level.
        cell = roll < 170 ? 0 : 1 + (state >> 8) % 60;
        // Bit 31 is the horizontal flip flag of the TMX format, so tile 5 mirrored is stored as
        // 0x80000005. Empty cells are left out because a flag on them would make them non-zero.
        if (cell != 0 && (state & 0x10) != 0) {
            cell |= 0x80000000u;
        }
    }
    return cells;
}

// Writes each cell low byte first, the order TMX asks for whatever the host's own: 0x80000005
// becomes 05 00 00 80.
std::string zlibBase64(const std::vector<uint32_t>& cells) {
    std::string raw;
    raw.reserve(cells.size() * 4);
    for (const uint32_t c : cells) {
        for (int shift = 0; shift < 32; shift += 8) {
            raw += static_cast<char>((c >> shift) & 0xFF);
        }
    }
    // compressBound gives the worst-case length, so the buffer has room even for data that does
    // not shrink. compress2 then overwrites size with the length really used, which is why the
    // encoder is given size and not packed.size().
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    return engine::base64::encode(packed.data(), size);
}

// Puts a comma after each cell but the last, so a row ends in a comma and a newline while the
// final row ends in a newline alone. parseCsv relies on these two characters being the only
// separators.
std::string csv(const std::vector<uint32_t>& cells) {
    std::string text = "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        text += std::to_string(cells[i]);
        if (i + 1 < cells.size()) {
            text += ',';
        }
        if ((i + 1) % kWidth == 0) {
            text += '\n';
        }
    }
    return text;
}

std::string makeMap() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                      "renderorder=\"right-down\" width=\"" +
                      std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
                      "\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n"
                      " <properties>\n  <property name=\"speed\" type=\"float\" value=\"1\"/>\n"
                      "  <property name=\"bg-near\" value=\"bg/near.png\"/>\n </properties>\n"
                      " <tileset firstgid=\"1\" name=\"objects\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"64\" "
                      "columns=\"8\">\n  <image source=\"objects.png\" width=\"256\" height=\"256\"/>\n";
    // With firstgid 1, these local ids 0 to 59 are the global ids 1 to 60 that makeCells hands
    // out, so each tile placed in a layer has a property to look up.
    for (int id = 0; id < 60; ++id) {
        xml += "  <tile id=\"" + std::to_string(id) + "\"><properties><property name=\"KBID\" type=\"int\" value=\"" +
               std::to_string(100 + id) + "\"/></properties></tile>\n";
    }
    xml += " </tileset>\n";
    const char* names[] = {"default", "object", "front"};
    // Seeds 1 to 3 make the layers differ. The first two go through zlib and base64 and the third
    // through CSV, so one load exercises both decoders.
    for (int i = 0; i < 3; ++i) {
        const std::vector<uint32_t> cells = makeCells(static_cast<uint32_t>(i + 1));
        xml += " <layer id=\"" + std::to_string(i + 1) + "\" name=\"" + names[i] + "\" width=\"" +
               std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\">\n";
        xml += i < 2 ? "  <data encoding=\"base64\" compression=\"zlib\">\n   " + zlibBase64(cells) + "\n  </data>\n"
                     : "  <data encoding=\"csv\">" + csv(cells) + "</data>\n";
        xml += " </layer>\n";
    }
    xml += " <objectgroup id=\"4\" name=\"event\">\n";
    // The objects stay inside the map: the last one starts at x = 299 * 200 = 59,800 of 64,000
    // pixels, and y cycles through 64, 96, 128, 160 and 192.
    for (int i = 0; i < kObjects; ++i) {
        xml += "  <object id=\"" + std::to_string(10 + i) + "\" name=\"behaviour\" x=\"" + std::to_string(i * 200) +
               "\" y=\"" + std::to_string(64 + i % 5 * 32) +
               "\" width=\"96\" height=\"64\">\n   <properties>\n"
               "    <property name=\"KBID\" type=\"int\" value=\"" +
               std::to_string(100 + i % 60) +
               "\"/>\n    <property name=\"BID\" type=\"int\" value=\"1\"/>\n"
               "    <property name=\"Speed\" type=\"float\" value=\"1.5\"/>\n   </properties>\n  </object>\n";
    }
    xml += " </objectgroup>\n</map>\n";
    return xml;
}

// Builds the map on the first call and hands out the same path afterwards. Both benchmarks call it
// before their loop, so generating and writing the map is not timed.
const std::string& mapPath() {
    static const std::string path = [] {
        engine::testing::prepareTestProcess();
        const std::string file = engine::testing::makeTempDirectory("tmxbench") + "level.tmx";
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before anyone can read it.
        std::ofstream(file, std::ios::binary) << makeMap();
        return file;
    }();
    return path;
}

void BM_TMXMapInfoLoad(benchmark::State& state) {
    const std::string& path = mapPath();
    for (auto _ : state) {
        engine::TMXMapInfo* map = engine::TMXMapInfo::create(path, 2.0f);
        if (!map || map->getLayers().size() != 3) {
            state.SkipWithError("map did not load");
            break;
        }
        benchmark::DoNotOptimize(map);
        // Emptied inside the timed loop, so that objects autoreleased by one load do not pile up
        // over the iterations and dropping them counts as part of the load, as destroying the
        // document does on the bare side.
        engine::AutoreleasePool::getInstance().clear();
    }
}

bool inflateLayer(const char* text, std::vector<uint32_t>& cells) {
    std::string_view body(text);
    const size_t first = body.find_first_not_of(" \t\r\n");
    body = first == std::string_view::npos ? std::string_view() : body.substr(first);
    // For a blank body find_last_not_of returns npos, and adding 1 wraps it to 0, so the decoder
    // gets an empty view.
    const std::vector<uint8_t> packed = engine::base64::decode(body.substr(0, body.find_last_not_of(" \t\r\n") + 1));
    cells.resize(static_cast<size_t>(kWidth) * kHeight);
    uLongf size = static_cast<uLongf>(cells.size() * 4);
    // size goes in as the room available and comes back as the bytes written. Too much data fails
    // in uncompress itself; too little succeeds there and is caught by the size test, as with 19
    // rows, which give 152,000 bytes instead of 160,000.
    return uncompress(reinterpret_cast<Bytef*>(cells.data()), &size, packed.data(),
                      static_cast<uLong>(packed.size())) == Z_OK &&
           size == cells.size() * 4;
}

// Reads "7,0,\n" as 7 and 0. from_chars skips no whitespace, so a space or carriage return fails
// the layer, as does a number beyond 32 bits; mirrored tiles, just above 2^31, still fit.
bool parseCsv(const char* text, std::vector<uint32_t>& cells) {
    cells.clear();
    const char* p = text;
    const char* end = text + std::char_traits<char>::length(text);
    while (p < end) {
        while (p < end && (*p == '\n' || *p == ',')) {
            ++p;
        }
        if (p == end) {
            break;
        }
        uint32_t value = 0;
        const auto result = std::from_chars(p, end, value);
        if (result.ec != std::errc()) {
            return false;
        }
        cells.push_back(value);
        p = result.ptr;
    }
    return cells.size() == static_cast<size_t>(kWidth) * kHeight;
}

void BM_BarePugixmlAndInflate(benchmark::State& state) {
    const std::string& path = mapPath();
    // Kept outside the loop so that the layers reuse one allocation.
    std::vector<uint32_t> cells;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        pugi::xml_document document;
        // The in-place parse modifies data and the document keeps pointing into it, so data has to
        // be declared first and outlive the document.
        if (!document.load_buffer_inplace(data.data(), data.size())) {
            state.SkipWithError("parse failed");
            break;
        }
        size_t total = 0;
        for (const pugi::xml_node& layer : document.child("map").children("layer")) {
            const pugi::xml_node dataNode = layer.child("data");
            const bool ok = std::string_view(dataNode.attribute("encoding").value()) == "csv"
                                ? parseCsv(dataNode.text().get(), cells)
                                : inflateLayer(dataNode.text().get(), cells);
            if (!ok) {
                state.SkipWithError("layer failed");
                break;
            }
            total += cells.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

// main looks the results up by these exact names. Renaming a function, or adding an option that
// extends the reported name, makes the ratio line disappear without an error.
BENCHMARK(BM_TMXMapInfoLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePugixmlAndInflate)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregate rows such as mean and median are passed over, and with repetitions the last one
    // wins. The accumulated time covers all iterations of a run: 2 s over 400 iterations is stored
    // as 0.005 s. The base call still prints the table.
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                _seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, double> _seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto reader = reporter._seconds.find("BM_TMXMapInfoLoad");
    const auto bare = reporter._seconds.find("BM_BarePugixmlAndInflate");
    // A benchmark filter on the command line can leave either result out, and then no ratio is
    // printed.
    if (reader != reporter._seconds.end() && bare != reporter._seconds.end() && bare->second > 0.0) {
        std::printf("TMX load / bare parse and inflate: %.2fx (aim: at most 1.5x)\n", reader->second / bare->second);
    }
    benchmark::Shutdown();
    return 0;
}
