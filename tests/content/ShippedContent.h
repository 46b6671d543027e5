#pragma once

#include "../data/DataTestSupport.h"
#include "data/ConditionTerm.h"
#include "engine/base/Json.h"

#include <gmock/gmock.h>
#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace content_test {

constexpr const char* kPlanets[] = {"tapir", "japandesu", "prairie"};
// Places that give quests without being level NPCs: the home room's visitors and the planet map's tutorial.
constexpr const char* kHomeGiver = "home";
constexpr const char* kPlanetMapGiver = "bigmap-tapir";
// The level generator sends this NPC to one level of every trip to the tapir planet.
constexpr const char* kForcedTapirNpc = "tapir12";

inline std::string text(const rapidjson::Value& v) {
    return engine::json::asString(v);
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One problem per line, so a failing check lists everything that is wrong with the pack at once.
using Problems = std::vector<std::string>;

// The shipped pack, loaded through the game's own loaders, plus parsed copies of the files for walking their
// members (the loaders answer lookups by key but do not list what they hold).
class ShippedContent : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({KOBORU_ASSETS_DIR});
        ItemHelper items;
        LevelSettingHelper levels;
        PhysicalHelper physical;
        VisitHelper visits;
        PlotDialogHelper properties;
        StoryHelper story;
        parse("misc/item.json", _items);
        parse("misc/level.json", _levels);
        parse("misc/physical.json", _physical);
        parse("misc/visit.json", _visits);
        parse("story/chapter1.json", _story);
        parse("story/chapter1_meta.json", _meta);
        parse("story/chapter1_property.json", _properties);
        parse("story/quest.json", _quest);
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths({});
        RecordTest::TearDown();
    }

    static std::string read(const std::string& name) {
        return engine::FileUtils::getInstance().getStringFromFile(name);
    }

    static void parse(const std::string& name, rapidjson::Document& document) {
        ASSERT_TRUE(engine::json::parse(document, read(name), name)) << name << " does not parse";
        ASSERT_TRUE(document.IsObject()) << name << " is not an object";
    }

    template <typename Fn> static void forEachMember(const rapidjson::Value& object, Fn fn) {
        if (!object.IsObject()) {
            return;
        }
        for (const auto& m : object.GetObject()) {
            fn(std::string(m.name.GetString(), m.name.GetStringLength()), m.value);
        }
    }

    const rapidjson::Value& questSection(const char* name) const { return engine::json::getObject(_quest, name); }

    // Every talk line of the story and of the quest talks, with its talk id and whether it is a quest talk.
    void forEachLine(const std::function<void(const std::string&, const rapidjson::Value&, bool)>& fn) const {
        const auto walk = [&](const rapidjson::Value& talks, bool quest) {
            forEachMember(talks, [&](const std::string& id, const rapidjson::Value& lines) {
                if (!lines.IsArray()) {
                    return;
                }
                for (const auto& line : lines.GetArray()) {
                    fn(id, line, quest);
                }
            });
        };
        walk(_story, false);
        walk(questSection("quest_dialog_info"), true);
    }

    std::set<std::string> questIds() const {
        std::set<std::string> ids;
        forEachMember(questSection("quest_info"), [&](const std::string&, const rapidjson::Value& q) {
            ids.insert(engine::json::getString(q, "mission_id"));
        });
        return ids;
    }

    // Every NPC the game can meet: the levels' own and candidate NPCs, the planet map's fixed NPC rows, the quest
    // givers that are level NPCs and the NPC the generator forces onto the tapir planet.
    std::set<std::string> npcIds() const {
        std::set<std::string> npcs{kForcedTapirNpc};
        forEachMember(_levels, [&](const std::string& id, const rapidjson::Value&) {
            const LevelSetting level = LevelSettingHelper::getLevelSetting(id);
            for (const std::string& npc : {level.npcid, level.npc1, level.npc2, level.npc3}) {
                if (!npc.empty()) {
                    npcs.insert(npc);
                }
            }
            for (const LevelNPCSetting& row : LevelSettingHelper::getNpcIsShowOnLevelSetting(id)) {
                npcs.insert(row.npcId);
            }
        });
        forEachMember(questSection("npc_quest_list"), [&](const std::string& giver, const rapidjson::Value&) {
            if (giver != kHomeGiver && giver != kPlanetMapGiver) {
                npcs.insert(giver);
            }
        });
        return npcs;
    }

    // Condition and cost strings of every table, each with where it was found.
    std::vector<std::pair<std::string, std::string>> conditions() const {
        using engine::json::getString;
        std::vector<std::pair<std::string, std::string>> all;
        forEachMember(_items, [&](const std::string& id, const rapidjson::Value& v) {
            all.emplace_back("item " + id + " material", getString(v, "material"));
            all.emplace_back("item " + id + " material_mall", getString(v, "material_mall"));
        });
        forEachMember(_levels, [&](const std::string& id, const rapidjson::Value& v) {
            all.emplace_back("level " + id + " condition", getString(v, "condition"));
            for (const LevelNPCSetting& row : LevelSettingHelper::getNpcIsShowOnLevelSetting(id)) {
                all.emplace_back("level " + id + " NPC row " + row.npcId, row.condition);
            }
        });
        forEachMember(_visits, [&](const std::string& id, const rapidjson::Value& v) {
            for (const char* member : {"visit_1", "visit_2", "visit_3", "collection_condition"}) {
                all.emplace_back("visit " + id + " " + member, getString(v, member));
            }
        });
        forEachMember(_meta, [&](const std::string& id, const rapidjson::Value& v) {
            all.emplace_back("redirection " + id, getString(v, "condition"));
        });
        forEachMember(questSection("quest_info"), [&](const std::string& id, const rapidjson::Value& v) {
            all.emplace_back("quest " + id + " start", getString(v, "start_condition"));
            all.emplace_back("quest " + id + " goal", getString(v, "goal_condition"));
        });
        return all;
    }

    // The manifest of pictures the tables name: name -> where it goes.
    std::map<std::string, std::string> manifest() const {
        std::map<std::string, std::string> entries;
        std::istringstream in(read("manifest/table-pictures.txt"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const auto fields = Util::Split(line, '\t');
            entries[fields.empty() ? line : fields[0]] = fields.size() > 2 ? fields[2] : "";
        }
        return entries;
    }

    rapidjson::Document _items, _levels, _physical, _visits, _story, _meta, _properties, _quest;
};

} // namespace content_test
