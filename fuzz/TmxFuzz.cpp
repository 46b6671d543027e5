// Fuzzes the TMX reader with an external tileset: the input is a map, then optionally a NUL byte and the text of
// the tileset file "t.tsx" that the map may name.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/TMXMapInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Never destroyed, so the exit handler that removes the directory can still read its name.
const std::string& tilesetDirectory() {
    static const std::string* directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "koboru-tmxfuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(tilesetDirectory(), ec);
        });
        return new std::string(pattern + "/");
    }();
    return *directory;
}

void writeTileset(std::string_view text) {
    const std::string path = tilesetDirectory() + "t.tsx";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogThreshold(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view map = input.substr(0, split);
    if (split == std::string_view::npos) {
        std::filesystem::remove(tilesetDirectory() + "t.tsx");
    } else {
        writeTileset(input.substr(split + 1));
    }
    if (engine::TMXMapInfo* info = engine::TMXMapInfo::createWithXML(map, tilesetDirectory(), 2.0f)) {
        // Touch everything the game reads, so bad indices or lookups show up under the sanitizers.
        size_t seen = info->getProperties().size() + info->getTileProperties().size();
        for (const auto& layer : info->getLayers()) {
            if (layer.cells.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height)) {
                std::abort();
            }
            for (int column = 0; column < info->getMapWidth(); ++column) {
                for (int row = 0; row < info->getMapHeight(); ++row) {
                    const uint32_t cell = layer.getCell(column, row);
                    seen += info->getTilePropertiesForGid(cell).size() + (info->getTilesetForGid(cell) ? 1 : 0);
                }
            }
        }
        for (const auto& group : info->getObjectGroups()) {
            for (const auto& object : group.objects) {
                seen += object.toValueMap().size() + object.points.size();
            }
        }
        if (seen == SIZE_MAX) {
            std::abort();
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
