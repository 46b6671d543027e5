#pragma once

#include "data/LevelNPCSetting.h"
#include "data/LevelSetting.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// Holds the level catalogue for the whole process: every level by id, each planet's level ids in file order,
// and the program's fixed table of NPCs the planet map considers per level. Constructing one loads
// "misc/level.json" until a load has succeeded; lookups are static and never load.
class LevelSettingHelper {
public:
    static constexpr const char* kCatalogueFile = "misc/level.json";

    LevelSettingHelper();

    static LevelSetting getLevelSetting(const std::string& levelId);
    static std::vector<std::string> getPlanetLevel(const std::string& planet);
    static std::vector<LevelNPCSetting> getNpcIsShowOnLevelSetting(const std::string& levelId);

    // Adds the levels of a catalogue text and then the fixed NPC table; false (tables unchanged) when it does
    // not parse. The constructor feeds it the content file.
    static bool LoadFromString(std::string_view text);
    // Replaces the tables with a catalogue text (what a reload of the file changed on disk needs); false (tables
    // unchanged) when it does not parse.
    static bool ReloadFromString(std::string_view text);
    // Empties every table (tests only).
    static void Reset();

private:
    static std::map<std::string, LevelSetting> levelSettingMap;
    static std::map<std::string, std::vector<std::string>> planetLevelMap;
    static std::map<std::string, std::vector<LevelNPCSetting>> npcIsShowOnLevelMap;
    // Set by the first successful load, so a catalogue without levels does not append the fixed table again.
    static bool _loaded;
};
