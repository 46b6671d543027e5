/*
 * Watches the files a level is made from and, when some change, reads them again and rebuilds the
 * level. _sources maps each watched path to the name and kind that say how to read it, and
 * _problems keeps the reason for each file that failed. Start must run once with the level loaded;
 * after that each Check polls the watcher, takes in the changed files, rebuilds if something new
 * was read and the map is readable, and lists the files afresh. A file that fails leaves the
 * earlier content in use.
 */
#include "preview/LevelReloader.h"

#include "app/GameApplication.h"
#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/PhysicalHelper.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "level/GameScene.h"
#include "level/LevelMapHandler.h"

#include <set>

namespace preview {

using namespace engine;

namespace {

constexpr const char* kUnreadable = "it no longer reads";
constexpr const char* kMissing = "it is missing";
constexpr const char* kNoLevel = "the level cannot be made from it";

std::string mapFileOf(const std::string& levelKey) {
    return std::string(Koboru::GameSceneConfig::kMapFolder) + levelKey + Koboru::GameSceneConfig::kMapExtension;
}

bool endsWith(const std::string& path, const std::string& name) {
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
}

// The text of a body-shape file when it holds shapes, else nothing.
std::string bodyShapesText(const std::string& name) {
    std::string text = FileUtils::getInstance().getStringFromFile(name);
    // The text is tried in a cache of its own, so a broken file does not disturb the shapes in
    // use.
    BodyShapeCache probe;
    return probe.addShapesWithString(text, name) ? text : std::string();
}

} // namespace

void LevelReloader::Start() {
    for (const char* file : Koboru::GameSceneConfig::kBodyDefinitions) {
        // The texts are kept from the start, because a later change to one file rebuilds the
        // shapes of all of them.
        _bodyTexts[file] = bodyShapesText(file);
    }
    // probeMap fills _mapFiles, which listFiles reads, so the order matters.
    probeMap();
    listFiles();
    log("level: watching %zu files of \"%s\"", _watcher.size(), _levelKey.c_str());
}

std::string LevelReloader::pathOf(const std::string& file) const {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        // A deleted file is watched where it was, so its return is seen.
        for (const auto& [oldPath, old] : _sources) {
            // A sheet's texture is listed under the name of its frame list, so the name alone
            // could match the picture's path; the path must end in the name too.
            if (old.name == file && endsWith(oldPath, file)) {
                return oldPath;
            }
        }
    }
    return path;
}

void LevelReloader::listFiles() {
    // Built beside _sources and swapped in at the end, since pathOf still looks up the old paths
    // of deleted files there.
    std::map<std::string, Source> fresh;
    const auto collect = [this, &fresh](const std::string& file, Source source) {
        source.name = file;
        if (const std::string path = pathOf(file); !path.empty()) {
            // The first entry for a path wins, so a file reached twice keeps the kind it was first
            // listed with.
            fresh.try_emplace(path, std::move(source));
        }
    };
    for (const std::string& file : _mapFiles) {
        // Map files have no reload function: Check handles them together through probeMap.
        collect(file, {Kind::Map, {}, {}});
    }
    const char* textTable = LanguageHelper::TableFileFor(LanguageHelper::ChosenLanguage());
    collect(LevelSettingHelper::kCatalogueFile, {Kind::Catalogue, {}, &LevelSettingHelper::ReloadFromString});
    collect(PhysicalHelper::kCatalogueFile, {Kind::Catalogue, {}, &PhysicalHelper::ReloadFromString});
    collect(ItemHelper::kCatalogueFile, {Kind::Catalogue, {}, &ItemHelper::ReloadFromString});
    collect(textTable, {Kind::Catalogue, {}, [textTable](std::string_view text) {
                            return LanguageHelper::LoadFromString(text, textTable);
                        }});
    for (const char* file : Koboru::GameSceneConfig::kBodyDefinitions) {
        collect(file, {Kind::BodyShapes, {}, {}});
    }
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    for (const char* sheet : Koboru::start_up::kSheets) {
        const std::string list = std::string(sheet) + Koboru::start_up::kSheetFrameList;
        collect(list, {Kind::Sheet, {}, {}});
        // The texture a list took; a list whose texture did not load is taken in again when the list changes.
        if (const std::string texture = frames.getTextureFileOfList(list); !texture.empty()) {
            // The entry carries the list's name, so a changed picture reloads the whole sheet, its
            // frames included.
            fresh.try_emplace(texture, Source{Kind::Sheet, list, {}});
        }
    }
    // The pictures are named by the loaded map, so they can differ after each rebuild.
    if (const Koboru::LevelMapHandler* map = Koboru::GameScene::getInstance()->getLevelMap()) {
        const Koboru::LevelMapHandler::MapProperties& properties = map->getMapProperties();
        for (const std::string* picture :
             {&properties.bgNear, &properties.bgMid, &properties.bgFar, &properties.mask}) {
            if (!picture->empty()) {
                collect(*picture, {Kind::Picture, {}, {}});
            }
        }
    }
    _sources = std::move(fresh);
    std::vector<std::string> paths;
    for (const auto& entry : _sources) {
        paths.push_back(entry.first);
    }
    _watcher.watchOnly(paths);
}

// Reads the map on trial, without touching the running level, and notes which of its files fail.
// The result stays in _mapReads, so later changes to other files know whether a rebuild is
// possible.
bool LevelReloader::probeMap() {
    FileUtils& files = FileUtils::getInstance();
    const std::string map = mapFileOf(_levelKey);
    // Old complaints are dropped by the old list, as a tileset the map no longer uses would
    // otherwise be reported for good.
    for (const std::string& file : _mapFiles) {
        _problems.erase(file);
    }
    _problems.erase(map);
    RefPtr<TMXMapInfo> info(TMXMapInfo::create(map));
    if (!info) {
        _problems[map] = files.isFileExist(map) ? kUnreadable : kMissing;
        // When the map itself fails, the earlier list is kept, so its tilesets stay watched; with
        // no earlier list the map alone is watched until it reads.
        if (_mapFiles.empty()) {
            _mapFiles.push_back(map);
        }
        return _mapReads = false;
    }
    _mapFiles = {map};
    _mapReads = true;
    for (const TMXTilesetInfo& tileset : info->getTilesets()) {
        // A tileset written inside the map has no file of its own to watch.
        if (tileset.source.empty()) {
            continue;
        }
        _mapFiles.push_back(tileset.source);
        // One bad tileset makes the whole map count as unreadable, but the loop goes on so that
        // all of them are watched and reported.
        if (!tileset.readable) {
            _problems[tileset.source] = files.isFileExist(tileset.source) ? kUnreadable : kMissing;
            _mapReads = false;
        }
    }
    return _mapReads;
}

// Returns true only when the level was rebuilt. Without changes it returns at once, so the usual
// poll costs no reading of content.
bool LevelReloader::Check() {
    const std::vector<FileWatcher::Change> changes = _watcher.poll();
    if (changes.empty()) {
        return false;
    }
    bool mapChanged = false;
    bool takenIn = false;
    std::set<std::string> done; // a sheet whose list and texture both changed is read once
    for (const FileWatcher::Change& change : changes) {
        const auto it = _sources.find(change.path);
        if (it == _sources.end()) {
            continue;
        }
        const Source& source = it->second;
        // A path that does not end in the source's name is the texture entry of a sheet, whose
        // name is that of its list.
        log(endsWith(change.path, source.name) ? "level: %s changed" : "level: the texture of %s changed",
            source.name.c_str());
        if (source.kind == Kind::Map) {
            // Only noted here: a map and two tilesets saved together lead to one probe after the
            // loop, not three.
            mapChanged = true;
        } else if (done.insert(source.name).second) {
            // takeIn stands before the ||, so it runs for each file even when an earlier one has
            // already been taken in.
            takenIn = takeIn(source, change.kind != FileWatcher::Change::Kind::Deleted) || takenIn;
        }
    }
    if (mapChanged) {
        const bool reads = probeMap();
        for (const std::string& file : _mapFiles) {
            if (const auto problem = _problems.find(file); problem != _problems.end()) {
                logAt(LogLevel::Error, "level: %s not reloaded: %s; the last good one stays", file.c_str(),
                      problem->second.c_str());
            }
        }
        takenIn = reads || takenIn;
    }
    // A catalogue read while the map is broken is kept, but the level waits; once the map reads
    // again, that change starts the rebuild.
    const bool rebuilt = takenIn && _mapReads && rebuild();
    // Runs even when nothing was rebuilt, since a new tileset or a sheet's new texture must be
    // watched from now on.
    listFiles();
    return rebuilt;
}

// Reads one changed file again by its kind and records the outcome: success clears its problem,
// failure stores one. The exists flag only chooses the wording, missing or unreadable.
bool LevelReloader::takeIn(const Source& source, bool exists) {
    bool reads = false;
    switch (source.kind) {
    case Kind::Catalogue:
        reads = source.reload(FileUtils::getInstance().getStringFromFile(source.name));
        break;
    case Kind::BodyShapes:
        reads = takeInBodyShapes(source.name);
        break;
    case Kind::Sheet:
        reads = SpriteFrameCache::getInstance().reloadSpriteFramesWithFile(source.name);
        break;
    case Kind::Picture:
        reads = TextureCache::getInstance().reloadTexture(source.name) != nullptr;
        break;
    // Check never sends a map here; the case completes the switch and would count as not read.
    case Kind::Map:
        break;
    }
    if (reads) {
        _problems.erase(source.name);
        return true;
    }
    _problems[source.name] = exists ? kUnreadable : kMissing;
    logAt(LogLevel::Error, "level: %s not reloaded: %s; the last good one stays", source.name.c_str(),
          _problems[source.name].c_str());
    return false;
}

bool LevelReloader::takeInBodyShapes(const std::string& name) {
    std::string text = bodyShapesText(name);
    // Leaves before anything shared is changed, so the last good text and the shapes made from it
    // stay.
    if (text.empty()) {
        return false;
    }
    _bodyTexts[name] = std::move(text);
    // Rebuilt in the game's order, so a body two files define is the later file's, as at start-up.
    BodyShapeCache& shapes = BodyShapeCache::getInstance();
    // The shapes are emptied and added again from all the kept texts, so a body deleted from the
    // changed file is gone as well.
    shapes.reset();
    for (const char* file : Koboru::GameSceneConfig::kBodyDefinitions) {
        // An empty text belongs to a file that has not held readable shapes since the start, so it
        // adds nothing.
        if (const std::string& last = _bodyTexts[file]; !last.empty()) {
            shapes.addShapesWithString(last, file);
        }
    }
    return true;
}

bool LevelReloader::rebuild() {
    const std::string map = mapFileOf(_levelKey);
    if (!Koboru::GameScene::getInstance()->LoadLevel(_levelKey, _npcId)) {
        // The files read well but made no level, so the complaint goes under the map's name.
        _problems[map] = kNoLevel;
        logAt(LogLevel::Error, "level: \"%s\" not reloaded: %s", _levelKey.c_str(), kNoLevel);
        return false;
    }
    log("level: \"%s\" reloaded, the cat at the start", _levelKey.c_str());
    return true;
}

std::vector<std::string> LevelReloader::Problems() const {
    std::vector<std::string> lines;
    // The lines come sorted by file name, as the map keeps them: "a.plist was not reloaded: it is
    // missing; the last good one stays."
    for (const auto& [name, why] : _problems) {
        lines.push_back(name + " was not reloaded: " + why + "; the last good one stays.");
    }
    return lines;
}

} // namespace preview
