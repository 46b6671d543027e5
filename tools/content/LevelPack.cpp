/*
 * Builds the level maps of the pack in three passes: it collects the level keys, parses a map for
 * each, then writes the maps, the tileset and its picture. All maps are parsed before the first is
 * written, because the tileset takes in the kinds of every map and its numbering fixes the gids
 * inside each one.
 */
#include "LevelPack.h"

#include "LevelDescription.h"
#include "LevelMapWriter.h"
#include "LevelTemplate.h"
#include "Palette.h"
#include "PngEncoder.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace content {

namespace fs = std::filesystem;

namespace {

// One tileset serves all maps, so the writer's check refuses a map whose "tile" directive gives
// another size.
constexpr int kTileSize = 32;

} // namespace

void LevelPack::build(const std::string& descriptionFolder, LabelRenderer& labels) {
    // Level keys in table order, then descriptions of levels the table does not (yet) have.
    std::vector<std::pair<std::string, const TableScan::Level*>> levels;
    std::set<std::string> keys;
    for (const TableScan::Level& level : _tables.levels()) {
        // A key that occurs twice in the table keeps its first entry.
        if (keys.insert(level.key).second) {
            levels.emplace_back(level.key, &level);
        }
    }
    std::error_code ec;
    std::vector<std::string> extra;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(descriptionFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // Files starting with "legend-" do not become levels; any other .txt file here does, even
        // one meant only for including.
        if (entry.path().extension() == ".txt" && name.rfind("legend-", 0) != 0) {
            const std::string key = entry.path().stem().string();
            if (!keys.count(key)) {
                extra.push_back(key);
            }
        }
    }
    // Directory order is unspecified; sorting keeps the order of maps and warnings stable.
    std::sort(extra.begin(), extra.end());
    for (const std::string& key : extra) {
        if (!_tables.levels().empty()) {
            _report.warning("manifest/levels/" + key + ".txt", "level \"" + key + "\" is not in misc/level.json");
        }
        keys.insert(key);
        levels.emplace_back(key, nullptr);
    }

    std::vector<LevelMap> maps;
    for (const auto& [key, level] : levels) {
        LevelMap map;
        map.key = key;
        LevelDescription description(descriptionFolder);
        const std::string file = descriptionFolder + "/" + key + ".txt";
        if (fs::exists(file, ec)) {
            description.parseFile(file, "manifest/levels/" + key + ".txt", map, _report);
        } else {
            // Keys without a table entry came from a file in this folder, so they take the branch
            // above and level is not null here.
            LevelTemplate::Input input;
            input.key = key;
            input.planet = level->section;
            input.type = level->type;
            std::set<std::string> layers;
            for (const std::string& npc : level->npcs) {
                const auto it = _tables.dialogLayers().find(npc);
                // NPCs can share a dialog layer; it is taken once, at its first appearance.
                if (it != _tables.dialogLayers().end() && layers.insert(it->second).second) {
                    input.npcLayers.push_back(it->second);
                }
            }
            description.parse(LevelTemplate::describe(input), "level template for " + key, map, _report);
        }
        maps.push_back(std::move(map));
    }

    std::set<int> known;
    for (const auto& [kind, setting] : _tables.kinds()) {
        known.insert(kind);
    }
    // Kinds used by a map but absent from the table still get a tile. The 0 of empty cells goes in
    // too, and the writer drops it.
    std::set<int> tileset = known;
    for (const LevelMap& map : maps) {
        for (const LevelMap::Layer& layer : map.layers) {
            for (uint32_t cell : layer.cells) {
                tileset.insert(static_cast<int>(cell & ~LevelMap::kFlipX));
            }
        }
    }
    LevelMapWriter writer(tileset, known, kTileSize, kTileSize);
    for (const LevelMap& map : maps) {
        // A map that fails is left out while the others are still written.
        if (map.layers.empty() || !writer.check(map, _report)) {
            continue;
        }
        _out.write(std::string(kMapFolder) + map.key + ".tmx", writer.tmx(map));
    }
    _out.write(std::string(kMapFolder) + LevelMapWriter::kTilesetFile, writer.tileset());
    const Image image = writer.tilesetImage([&](Image& img, int kind, int x, int y, int w, int h) {
        const Rgba colour = Palette::forName("kind-" + std::to_string(kind));
        // On a 32 pixel tile this fills 30 x 30, which leaves 2 pixels between neighbours; the
        // label gets the inner 28 x 28.
        img.fillRect(static_cast<float>(x) + 1, static_cast<float>(y) + 1, static_cast<float>(w) - 2,
                     static_cast<float>(h) - 2, colour);
        labels.draw(img, std::to_string(kind), x + 2, y + 2, w - 4, h - 4, Palette::textOn(colour), 12);
    });
    _out.write(std::string(kMapFolder) + LevelMapWriter::kTilesetImage, PngEncoder::encode(image));
}

} // namespace content
