#pragma once

#include "engine/io/FileWatcher.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace preview {

// What a watched level reads from disk, and how each of those files is taken in again when it changes: the map
// and its external tilesets, the catalogues (levels, physical objects, items, the text table), the body-shape
// files, the shared sprite sheets (frame lists and their textures) and the pictures the map names (parallax rows,
// mask). A check polls them all (one stat a file); a changed file is read on its own first and replaces what the
// game holds only when it reads, so a half-saved edit costs nothing: the last good content stays and the file's
// problem is kept until it reads again. Once something was taken in, the level starts over with the cat at the
// start point; while the map or one of its tilesets does not read, the level runs on as it is.
class LevelReloader {
public:
    LevelReloader(std::string levelKey, std::string npcId) : _levelKey(std::move(levelKey)), _npcId(std::move(npcId)) {}

    // Lists the files of the level now running and takes their states as the ones to compare with.
    void Start();
    // One poll: takes in what changed; true when the level was rebuilt. The list of files is renewed after a
    // change (a map may name other pictures, a sheet may take another texture).
    bool Check();

    // The files that do not read, one sentence each ("NAME was not reloaded: WHY; ..."), in name order.
    std::vector<std::string> Problems() const;

private:
    enum class Kind { Map, Catalogue, BodyShapes, Sheet, Picture };
    struct Source {
        Kind kind = Kind::Map;
        std::string name; // as given to FileUtils: the map, catalogue, body-shape file, sheet list or picture
        std::function<bool(std::string_view)> reload; // catalogues: replaces the tables with the text
    };

    void listFiles();
    // The file's full path; where it no longer resolves, the path it was watched at.
    std::string pathOf(const std::string& file) const;
    // Reads the map and its tilesets; false (their problems noted) when one does not read.
    bool probeMap();
    // Reads the file again into the game; false (its problem noted) when it does not read.
    bool takeIn(const Source& source, bool exists);
    bool takeInBodyShapes(const std::string& name);
    bool rebuild();

    std::string _levelKey;
    std::string _npcId;
    engine::FileWatcher _watcher;
    std::map<std::string, Source> _sources;        // by full path
    std::map<std::string, std::string> _problems;  // why, by name
    std::map<std::string, std::string> _bodyTexts; // the last text of each body-shape file that read, by name
    std::vector<std::string> _mapFiles;            // the map and its external tilesets, by name
    bool _mapReads = true;                         // the map and its tilesets read at the last look
};

} // namespace preview
