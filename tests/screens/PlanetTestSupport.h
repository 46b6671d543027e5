/*
 * Builds the world that tests of the planet map run in: JSON tables for texts, levels, items,
 * quests and story, and a fixture that loads them before a test and clears them after it. SetUp
 * puts data and sprite frames in place, then hooks the level scene factory and the log sink so
 * that their calls land in `opened` and `log`. A test calls open() or land() to get a map, taps
 * its nodes and reads talks, popups and those two lists. The talk and popup lookups search the
 * current map, so one of those two calls must come first.
 */
#pragma once

#include "screens/Planet.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "services/ADHander.h"
#include "services/LogHander.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkScene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MaskHint.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace planet_test {

constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "cancel": "Cancel!", "level_info_go": "Go!", "level_info_cancel": "Later!",
    "level_info_go_next": "Next!", "level_info_regular_reward": "Rewards!", "finish_trip_dialog": "Leave?",
    "food_kitty_info": "Refill?", "watch_video": "Watch!", "loading_video": "Loading!", "explore": "Explored "
})";

// Points of every kind: "hill" is locked until meadow is cleared, "nomap" has no map file, "odd" an unknown
// type, "ghost" no catalogue entry; "prairie-1" has the program's NPC-visibility rows.
constexpr const char* kLevels = R"({
    "meadow": {"section": "tapir", "name": "Meadow", "positionX": 100, "positionY": 60, "condition": "",
               "type": "normal", "item1": "1001", "item2": "1002", "item3": ""},
    "store": {"section": "tapir", "name": "Store", "positionX": 200, "positionY": 60, "condition": "",
              "type": "shop"},
    "tailor": {"section": "tapir", "name": "Tailor", "positionX": 300, "positionY": 60, "condition": "",
               "type": "craft"},
    "hill": {"section": "tapir", "name": "Hill", "positionX": 400, "positionY": 200,
             "condition": "S:level-meadow:1", "type": "normal"},
    "nomap": {"section": "tapir", "name": "No map", "positionX": 10, "positionY": 10, "type": "normal"},
    "odd": {"section": "tapir", "name": "Odd", "positionX": 20, "positionY": 20, "type": "castle"},
    "prairie-1": {"section": "prairie", "name": "Field", "positionX": 500, "positionY": 100, "type": "normal"}
})";

// The ids are the ones "meadow" names as item1 and item2, and both pictures are registered as
// frames in SetUp. A new item needs its picture in that frame list too.
constexpr const char* kItems = R"({
    "1001": {"name": "Berry", "type": "item", "picture": "berry.png"},
    "1002": {"name": "Leaf", "type": "item", "picture": "leaf.png"}
})";

// Builds one talk line as a JSON object around `text`. The text goes in unescaped, so a quotation
// mark or backslash in it would break the surrounding table. Callers put square brackets around
// the result, because a talk is a list of lines.
inline std::string line(const std::string& text) {
    return R"({"visble": true, "tachie1": "", "tachie2": "", "location1": 1, "location2": 2, "script": 0,
               "font_size": 20, "text": ")" +
           text + "\"}";
}

// Three quests count towards tapir: "farmer" offers one at once, "dogger" one once "dog-open" is set, and the
// board quest of the tutorial waits at the tapir map after the leave talk. Chains c1 and c2 have two steps.
inline std::string questTable() {
    // The six arguments are what differs between the quests; the chain step is fixed at 1 and the
    // goal condition is empty. An empty `start` sets no start condition, while "S:dog-open:1"
    // holds the quest back until dog-open is 1.
    auto quest = [](const std::string& id, const std::string& chain, const std::string& start,
                    const std::string& planet, const std::string& title, const std::string& next) {
        return "\"" + id + "\": {\"mission_id\": \"" + id + "\", \"title\": \"" + title + "\", \"quest_chain_id\": \"" +
               chain + "\", \"quest_chain_step\": 1, \"next_quest_text\": \"" + next + "\", \"start_condition\": \"" +
               start + "\", \"goal_condition\": \"\", \"npc_picture\": \"\", \"planet_quest_percentage\": \"" + planet +
               "\"}";
    };
    // A quest id has to agree between quest_info, npc_quest_list and quest_dialog_info, and its
    // chain id with quest_chain_list. Quest p2 belongs to prairie, so it must not show up in what
    // is counted for tapir.
    return "{\"quest_info\": {" + quest("c1-1", "c1", "", "tapir", "Sheep", "Find the dog") + ", " +
           quest("c2-1", "c2", "S:dog-open:1", "tapir", "Dog", "Walk it") + ", " +
           quest("mission-begin2-1", "b", "S:begin4-1:1", "tapir", "Board", "") + ", " +
           quest("p2", "p", "", "prairie", "Prairie", "") +
           "}, \"npc_quest_list\": {\"farmer\": [\"c1-1\"], \"dogger\": [\"c2-1\"], \"bigmap-tapir\": "
           "[\"mission-begin2-1\"], \"prairie2\": [\"p2\"]}, \"quest_dialog_info\": {\"mission-begin2-1\": [" +
           line("Look at the board") + "], \"c1-1\": [" + line("Sheep!") +
           "]}, \"quest_chain_list\": {\"c1\": 2, \"c2\": 2, \"b\": 1, \"p\": 1}}";
}

// Gives each listed talk a single line whose text is the talk's own id, so the words on screen
// tell which talk is open.
inline std::string storyFile() {
    std::string text = "{";
    for (const char* id :
         {"default-1", "main-1", "main-3", "begin2-1", "begin2-2", "begin4-1", "begin5-4", "begin9-1"}) {
        // The text starts as "{" with size 1, so the first id gets no comma and the later ones do.
        text += std::string(text.size() > 1 ? ", " : "") + "\"" + id + "\": [" + line(id) + "]";
    }
    return text + "}";
}

// A planet map on the running scene with the game's frames, tables, story and quests, a fresh record and the
// manual video double. Level scenes are stand-ins that record what was asked.
class PlanetTest : public ui_test::UiTest {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown has to cope
    // with a half-built fixture, such as a `planet` that is still null.
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        video = engine::services::ManualRewardedVideo::install();
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(LevelSettingHelper::LoadFromString(kLevels));
        ASSERT_TRUE(ItemHelper::LoadFromString(kItems));
        writeAsset(QuestManager::kQuestFile, questTable());
        writeAsset(StoryHelper::kStoryFile, storyFile());
        // Asked after both files are written, so the quest manager has its table to read. A
        // failure here points to the JSON of questTable() and not to the map.
        ASSERT_TRUE(QuestManager::getInstance().hasQuest("c1-1"));
        // "nomap" is in kLevels but left out of this list, which is what leaves it without a map
        // file.
        for (const char* level : {"meadow", "store", "tailor", "hill", "odd", "prairie-1"}) {
            writeAsset(std::string("level/mirrowen/") + level + ".tmx", "<map/>");
        }
        using namespace planet_map;
        for (const char* frame : {kNormalFrame, kMissionFrame, kShopFrame, kCraftFrame, kGrayFrame, kBagFrame,
                                  kFoodFrame, "berry.png", "leaf.png"}) {
            ui_test::addFrame(frame, 40, 40);
        }
        // Runs to 10 inclusive, giving eleven frames from lock_00.png to lock_10.png.
        for (int i = 0; i <= 10; ++i) {
            ui_test::addFrame(lockFrame(i), 30, 30);
        }
        ui_test::addFrame(kRocketFrame, 68, 80);
        ui_test::addFrame(kExhaustFrame, 20, 14);
        ui_test::addFrame(kPlatformFrame, 120, 30);
        ui_test::addFrame(kBoardFrame, 200, 190);
        ui_test::addFrame(kBoardOpenFrame, 30, 60);
        ui_test::addFrame(kBoardCloseFrame, 30, 60);
        ui_test::addFrame(kMomFrame, 40, 50);
        ui_test::addFrame("X.png", 30, 30);
        // The request is recorded before levelSceneOpens is looked at, so `opened` also holds
        // requests answered with null.
        Koboru::Planet::setLevelSceneFactory([this](const std::string& key, const std::string& npc) {
            opened.emplace_back(key, npc);
            return levelSceneOpens ? engine::Scene::create() : nullptr;
        });
        engine::setLogSink([this](engine::LogLevel, const std::string& text) { log.push_back(text); });
    }
    // The log sink and the scene factory capture this fixture, so both are replaced before it goes
    // away. The map's reference is dropped before the singletons are destroyed, and the writable
    // directory outlasts them.
    void TearDown() override {
        engine::setLogSink({});
        planet.reset();
        Koboru::Planet::setLevelSceneFactory({});
        Koboru::ADHander::destroyInstance();
        QuestManager::destroyInstance();
        Koboru::LogHander::destroyInstance();
        _store.reset();
        UiTest::TearDown();
    }

    static std::string lockFrame(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "lock_%02d.png", i);
        return name;
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    // A player past the tutorial, so arriving opens nothing.
    static void pastTutorial() {
        for (const char* step : {"begin1-1", "begin2-1", "begin2-2", "begin4-1"}) {
            record().SetSystemItemCount(step, 1);
        }
        // Setting begin4-1 above also meets the start condition of this quest, so it has to be
        // marked finished or the board quest would be waiting at the tapir map.
        QuestManager::getInstance().UpdateQuestStatus("mission-begin2-1", quest_status::kFinished);
    }

    // A new planet map of the trip on the scene, not yet landed.
    Koboru::Planet* open(const std::vector<Koboru::PlanetLevelSetting>& levels, const std::string& id = "tapir") {
        planet = Koboru::Planet::create();
        planet->SetLevel(levels);
        planet->SetPlanetID(id);
        // Added last, so the map already has its levels and id when it joins the scene. A second
        // open() replaces `planet` but does not take the earlier map off the scene.
        scene->addChild(planet);
        return planet.get();
    }
    // Runs frames until the rocket has landed (the approach and the landing take 7 s).
    Koboru::Planet* land(const std::vector<Koboru::PlanetLevelSetting>& levels) {
        open(levels);
        // The bound of 600 frames turns a rocket that fails to land into a failed expectation
        // instead of an endless loop.
        for (int frames = 0; frames < 600 && !planet->isArrived(); ++frames) {
            engine::testing::advanceFrames(1);
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // method that returns a pointer.
        EXPECT_TRUE(planet->isArrived());
        return planet.get();
    }

    // Looks at direct children, not deeper ones, and keeps their order. Subclasses of T match as
    // well. The pointers are not owned and hold good while the parent keeps the children.
    template <typename T> std::vector<T*> childrenOf(const engine::Node* parent) const {
        std::vector<T*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* typed = dynamic_cast<T*>(child)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // The talk open on the map; null when none is.
    Koboru::TalkScene* talk() const {
        const auto talks = childrenOf<Koboru::TalkScene>(planet.get());
        return talks.empty() ? nullptr : talks.back();
    }
    template <typename T> T* popup() const {
        const auto found = childrenOf<T>(planet.get());
        return found.empty() ? nullptr : found.back();
    }
    // Taps the middle of the node. The point is computed in the node's own space and then
    // converted, so the parents' offsets are included.
    static void tapOn(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2}));
    }
    using UiTest::tap;
    // Without the using declaration above, this overload would hide the base class's tap(x, y).
    static void tap(const engine::Vec2& point) { UiTest::tap(point.x, point.y); }
    // Compares frame pointers, so `name` should be a frame that SetUp has registered.
    static bool shows(const engine::ui::Button* button, const std::string& name) {
        return button->getRendererNormal()->getSpriteFrame() == frame(name);
    }
    // Searches everything logged since SetUp hooked the sink; `part` may stand anywhere in a
    // message.
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    }

    engine::RefPtr<Koboru::Planet> planet;
    std::shared_ptr<engine::services::ManualRewardedVideo> video;
    // Level key and NPC of each request to the scene factory, in the order asked.
    std::vector<std::pair<std::string, std::string>> opened;
    // Set to false to make the factory return null, as when a level scene cannot be created.
    bool levelSceneOpens = true;
    std::vector<std::string> log;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace planet_test
