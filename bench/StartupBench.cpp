// The peer of the start-up figure: the files the game reads before its first frame, loaded bare in one loop. Each
// of the 29 sprite sheets the start-up loads has its frame list parsed (pugixml) and its texture archive unpacked
// (XXTEA and zlib) and its PNG decoded (libpng), and the catalogues the start-up reads (the language table, the
// item and level tables of the English folder) are parsed with RapidJSON. scripts/bench divides the time from a
// headless `koboru` process's start to its first drawn frame by this loop's; aim: at most 1.3.
//
// BM_EngineStartupLoad loads the same sheets and catalogues as the start-up does (textures decoded side by side,
// frame lists, catalogue holders) within one process, without a process start or a GL context: our own code's
// share of the start-up.
//
// --assets=DIR reads another pack.
#include "app/GameApplication.h"
#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureArchive.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kCatalogues[] = {"lang/en.json", "en/misc/item.json", "en/misc/level.json"};

std::string& assetsDir() {
    static std::string dir = KOBORU_BUILT_ASSETS_DIR "/";
    return dir;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

// RGBA pixels of a PNG, as the simplest use of libpng gives them; empty on failure.
std::vector<uint8_t> decodePNG(const std::vector<uint8_t>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return pixels;
}

bool setKey() {
    engine::xxtea::Key key{};
    if (!engine::TextureArchive::parseKey(KOBORU_ARCHIVE_KEY, key)) {
        return false;
    }
    engine::TextureArchive::setArchiveKey(key[0], key[1], key[2], key[3]);
    return true;
}

void BM_BareStartupLoad(benchmark::State& state) {
    setKey();
    size_t bytes = 0;
    for (auto _ : state) {
        size_t pixels = 0;
        for (const char* sheet : Koboru::start_up::kSheets) {
            const std::string base = assetsDir() + sheet;
            const std::vector<uint8_t> list = readFile(base + ".plist");
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_buffer(list.data(), list.size()));
            std::vector<uint8_t> picture;
            if (exists(base + ".pvr.ccz")) {
                const std::vector<uint8_t> archive = readFile(base + ".pvr.ccz");
                std::string error;
                picture = engine::TextureArchive::unpack(archive.data(), archive.size(), error);
            } else {
                picture = readFile(base + ".png");
            }
            pixels += decodePNG(picture).size();
        }
        for (const char* catalogue : kCatalogues) {
            const std::vector<uint8_t> text = readFile(assetsDir() + catalogue);
            rapidjson::Document document;
            document.Parse(reinterpret_cast<const char*>(text.data()), text.size());
            benchmark::DoNotOptimize(document.IsObject());
        }
        bytes = pixels;
    }
    if (bytes == 0) {
        state.SkipWithError("no sheet decoded (is the pack built?)");
    }
    state.counters["decoded_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareStartupLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EngineStartupLoad(benchmark::State& state) {
    setKey();
    engine::setLogThreshold(engine::LogLevel::Error);
    size_t textures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::testing::resetEngine();
        setKey();
        engine::FileUtils::getInstance().setSearchPaths({assetsDir()});
        engine::FileUtils::getInstance().setLanguageFolder(
            LanguageHelper::ContentFolderFor(LanguageHelper::Language::English));
        engine::Director::getInstance().setContentScaleFactor(2.0f);
        state.ResumeTiming();
        // As the start-up loads them: the textures decoded side by side, then the lists added.
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
        std::vector<std::string> lists;
        for (const char* sheet : Koboru::start_up::kSheets) {
            lists.push_back(std::string(sheet) + Koboru::start_up::kSheetFrameList);
        }
        frames.preloadTexturesOf(lists);
        for (const std::string& list : lists) {
            frames.addSpriteFramesWithFile(list);
        }
        LanguageHelper language(LanguageHelper::Language::English);
        LevelSettingHelper levels;
        ItemHelper items;
        textures = engine::TextureCache::getInstance().getTextureCount();
    }
    if (textures != Koboru::start_up::kSheets.size()) {
        state.SkipWithError("not every sheet loaded (is the pack built?)");
    }
    engine::testing::resetEngine();
}
BENCHMARK(BM_EngineStartupLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--assets=", 9) == 0) {
            assetsDir() = std::string(argv[i] + 9) + "/";
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
