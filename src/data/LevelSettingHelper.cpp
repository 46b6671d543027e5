/*
 * Loads the level catalogue into shared tables: records by level id, level ids by planet section,
 * and quest-marker NPCs by level. The NPC rows come from a table in the program, but the same
 * LoadFromString call fills them in, so NPC lookups also stay empty until a load has succeeded.
 * The constructor starts that load, and lookups hand out copies or empty defaults.
 */
#include "data/LevelSettingHelper.h"

#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"

#include <array>
#include <utility>

namespace {

// Holds plain pointers to literals so that the table can be constexpr; LoadFromString turns them
// into strings.
struct FixedNpcRow {
    const char* level;
    const char* npc;
    const char* condition;
};

// Which NPCs the planet map considers for a level's quest marker, and when; part of the program, not content.
constexpr std::array<FixedNpcRow, 18> kFixedNpcTable{{
    {"prairie-1", "prairie1", ""},
    {"prairie-1", "prairie2", "S:prairiemission11-6:1,S:prairiemission11-7:0"},
    {"prairie-2", "prairie2", "S:prairiemission10-3:0"},
    {"prairie-2", "prairie2", "S:prairiemission11-7:1"},
    {"prairie-2", "prairie2", "S:prairiemission11-1:1,S:prairiemission11-2:0"},
    {"prairie-3", "prairie3", "S:prairiemission7-7:0"},
    {"prairie-3", "prairie3", "S:prairiemission8-3:1"},
    {"prairie-5", "prairie5", "S:prairiemission7-7:0"},
    {"prairie-5", "prairie5", "S:prairiemission8-3:1"},
    {"prairie-6", "prairie6", "S:prairiemission10-3:0"},
    {"prairie-6", "prairie6", "S:prairiemission11-7:1"},
    {"prairie-4", "prairie3", "S:prairiemission7-7:1,S:prairiemission8-3:0"},
    {"prairie-4", "prairie5", "S:prairiemission7-7:1,S:prairiemission8-3:0"},
    {"prairie-4", "prairie6", "S:prairiemission10-3:1,S:prairiemission11-6:0"},
    {"prairie-4", "prairie2", "S:prairiemission10-3:1,S:prairiemission11-6:0"},
    {"prairie-4", "prairie4", "S:prairiemission5-2:1"},
    {"japandesu-17", "japandesu7", "S:japanmission5.5-5:0"},
    {"japandesu-20", "japandesu7", "S:japanmission5.5-5:1"},
}};

// Only the JSON literal true counts; the text "true" and the number 1 give false.
bool isLiteralTrue(const rapidjson::Value& object, const char* name) {
    const auto* v = engine::json::member(object, name);
    return v && v->IsTrue();
}

} // namespace

std::map<std::string, LevelSetting> LevelSettingHelper::levelSettingMap;
std::map<std::string, std::vector<std::string>> LevelSettingHelper::planetLevelMap;
std::map<std::string, std::vector<LevelNPCSetting>> LevelSettingHelper::npcIsShowOnLevelMap;
bool LevelSettingHelper::_loaded = false;

LevelSettingHelper::LevelSettingHelper() {
    // After a failed load both tests are still false, so the next construction tries the file
    // again.
    if (_loaded || !levelSettingMap.empty()) {
        return;
    }
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kCatalogueFile));
}

LevelSetting LevelSettingHelper::getLevelSetting(const std::string& levelId) {
    const auto it = levelSettingMap.find(levelId);
    return it == levelSettingMap.end() ? LevelSetting{} : it->second;
}

std::vector<std::string> LevelSettingHelper::getPlanetLevel(const std::string& planet) {
    const auto it = planetLevelMap.find(planet);
    return it == planetLevelMap.end() ? std::vector<std::string>{} : it->second;
}

// Entries keep the order of the fixed table, and an NPC can occur more than once: "prairie-2"
// gives prairie2 three times, each with its own condition.
std::vector<LevelNPCSetting> LevelSettingHelper::getNpcIsShowOnLevelSetting(const std::string& levelId) {
    const auto it = npcIsShowOnLevelMap.find(levelId);
    return it == npcIsShowOnLevelMap.end() ? std::vector<LevelNPCSetting>{} : it->second;
}

bool LevelSettingHelper::LoadFromString(std::string_view text) {
    using namespace engine::json;
    rapidjson::Document document;
    if (!parse(document, text, kCatalogueFile)) {
        return false;
    }
    // Valid JSON that is not an object adds no levels, yet the fixed table is still appended and
    // the load counts as successful.
    if (document.IsObject()) {
        for (const auto& entry : std::as_const(document).GetObject()) {
            const rapidjson::Value& v = entry.value;
            LevelSetting s;
            s.section = getString(v, "section");
            s.id.assign(entry.name.GetString(), entry.name.GetStringLength());
            s.name = getString(v, "name");
            s.positionX = getFloat(v, "positionX");
            s.positionY = getFloat(v, "positionY");
            s.condition = getString(v, "condition");
            s.npcid = getString(v, "npcid");
            s.fixed = isLiteralTrue(v, "fixed");
            s.type = getString(v, "type");
            s.npc1 = getString(v, "npc1");
            s.npc2 = getString(v, "npc2");
            s.npc3 = getString(v, "npc3");
            s.item1 = getString(v, "item1");
            s.item2 = getString(v, "item2");
            s.item3 = getString(v, "item3");
            s.prob1 = getInt(v, "prob1");
            s.prob2 = getInt(v, "prob2");
            s.prob3 = getInt(v, "prob3");
            // Must run before s is moved from. This list keeps file order, which the sorted
            // levelSettingMap does not: there "prairie-10" comes before "prairie-2".
            planetLevelMap[s.section].push_back(s.id);
            // The key is still intact here, since std::move is only a cast and the contents move
            // in the assignment, after operator[] has copied s.id.
            levelSettingMap[s.id] = std::move(s);
        }
    }
    // Rows are appended, so a second pass without Reset would list every NPC twice.
    for (const auto& row : kFixedNpcTable) {
        npcIsShowOnLevelMap[row.level].push_back(LevelNPCSetting{row.npc, row.condition});
    }
    _loaded = true;
    return true;
}

bool LevelSettingHelper::ReloadFromString(std::string_view text) {
    rapidjson::Document document;
    if (!engine::json::parse(document, text, kCatalogueFile)) {
        return false;
    }
    // Without this, planet lists and NPC rows would repeat. The trial parse comes first so that a
    // malformed text costs nothing already loaded.
    Reset();
    return LoadFromString(text);
}

void LevelSettingHelper::Reset() {
    levelSettingMap.clear();
    planetLevelMap.clear();
    npcIsShowOnLevelMap.clear();
    // Cleared along with the tables; otherwise the constructor would take the emptied tables for a
    // finished load.
    _loaded = false;
}
