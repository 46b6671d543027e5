#include "preview/PreviewMakers.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "level/GameScene.h"
#include "level/LevelGenerator.h"
#include "record/GameRecord.h"
#include "record/TimeStamp.h"
#include "sample/EngineSample.h"
#include "screens/CollectionView.h"
#include "screens/CraftView.h"
#include "screens/DailyQuest.h"
#include "screens/DressRoom.h"
#include "screens/InterstellarDressRoom.h"
#include "screens/Planet.h"
#include "screens/PlanetSetting.h"
#include "screens/Room.h"
#include "screens/RoomEditor.h"
#include "screens/ShopConstants.h"
#include "screens/ShopView.h"
#include "screens/StarMap.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkScene.h"
#include "ui/BagViewDialog.h"
#include "ui/CraftViewDialog.h"
#include "ui/Dialog.h"
#include "ui/DressViewDialog.h"
#include "ui/EditBoxDialog.h"
#include "ui/LevelViewDialog.h"
#include "ui/MaskHint.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace preview {

using namespace engine;

namespace {

// The screens opened over an empty scene stand where the home room puts them.
constexpr int kOverRoomZ = 4;
// The clock's answer is awaited this long (seconds) before the screen opens without a time.
constexpr float kDailyClockWait = 5.0f;
constexpr float kDailyClockPoll = 0.1f;
constexpr int kDailyWatchedVideoQuest = 1;
// Tutorial steps a player past the tutorial has seen, so the planet map opens without them.
constexpr std::array<const char*, 4> kTutorialSteps{"begin1-1", "begin2-1", "begin2-2", "begin4-1"};
// Quests finished so the board shows the hints of their chains (the first is the tutorial's board quest).
constexpr std::array<const char*, 4> kFinishedQuests{"mission-begin2-1", "mission10-1", "tapirmission1-1",
                                                     "japanmission1-1"};
constexpr std::array<const char*, 6> kDialogKinds{"plain", "dress", "craft", "level", "bag", "edit"};
constexpr const char* kResultKey = "preview";

// What the previews show: a dress, a craftable item and a level point of the shipped catalogues.
constexpr const char* kDressItem = "30130";
constexpr const char* kCraftItem = "1008";
constexpr const char* kBagItem = "2001";
constexpr const char* kLevel = "tapir-1";
// Around the sample scene's button.
constexpr Rect kHintRect{30, 160, 120, 40};
constexpr int kHintZ = 100;
const Color4B kBackground{205, 214, 226, 255};

void record(const std::string& result) {
    log("preview: %s", result.c_str());
    UserDefault::getInstance().setStringForKey(kResultKey, result);
}

Scene* emptyScene() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kBackground), -1);
    return scene;
}

std::vector<std::string> dialogKinds() {
    return {kDialogKinds.begin(), kDialogKinds.end()};
}

std::vector<std::string> planetIds() {
    std::vector<std::string> ids;
    for (const auto& [id, setting] : Koboru::getPlanetTable()) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

void showTalk(Scene* scene, const std::string& talkId) {
    Koboru::TalkScene* talk = Koboru::TalkScene::create();
    talk->setCallBack([](Koboru::TalkScene* t) { log("preview: talk %s ended", t->getCurrentTalkId().c_str()); });
    scene->addChild(talk);
    std::vector<TalkSetting> lines;
    if (QuestManager::getInstance().getQuestTalkSetting(talkId, lines)) {
        talk->setQuestKey(talkId);
        return;
    }
    // A story key is "<first>-<second>"; the part after the last dash is the second.
    const size_t dash = talkId.rfind('-');
    if (dash == std::string::npos) {
        log("preview: %s is neither a quest talk nor a story key", talkId.c_str());
    }
    talk->setStoryKey(StoryHelper::kStoryFile, talkId.substr(0, dash),
                      dash == std::string::npos ? std::string() : talkId.substr(dash + 1));
    talk->Show();
}

Scene* makeTalk(const std::string& talkId) {
    Scene* scene = emptyScene();
    showTalk(scene, talkId);
    return scene;
}

// Every button of a dialog records itself under the dialog's kind.
void recordButtons(Dialog* dialog, const std::string& kind) {
    dialog->setYesButtonCallBack([kind](Dialog*) { record("dialog:" + kind + ":yes"); });
    dialog->setNoButtonCallBack([kind](Dialog*) { record("dialog:" + kind + ":no"); });
}

Dialog* makeDialogOf(const std::string& kind) {
    if (kind == "plain") {
        Dialog* dialog = Dialog::create();
        dialog->setInfo(LanguageHelper::getString("enter_name"));
        recordButtons(dialog, kind);
        return dialog;
    }
    if (kind == "dress") {
        const ItemSetting item = ItemHelper::getItemSetting(kDressItem);
        DressViewDialog* dialog = DressViewDialog::create();
        dialog->setFrameName(item.picture);
        // The cost as the mall's dialog words it.
        dialog->setTitleAndDesc(item.name,
                                Util::GetConditionString(item.material_mall, shop_view::kCostSeparator, false));
        recordButtons(dialog, kind);
        dialog->setTryButtonCallBack([](Dialog*) { record("dialog:dress:try"); });
        return dialog;
    }
    if (kind == "craft") {
        const ItemSetting item = ItemHelper::getItemSetting(kCraftItem);
        CraftViewDialog* dialog = CraftViewDialog::create();
        dialog->setFrameName(item.picture);
        dialog->setTitleAndDesc(item.name, Util::GetConditionString(item.material, shop_view::kCostSeparator, false));
        recordButtons(dialog, kind);
        return dialog;
    }
    if (kind == "level") {
        const LevelSetting level = LevelSettingHelper::getLevelSetting(kLevel);
        LevelViewDialog* dialog = LevelViewDialog::create();
        dialog->setTitleAndDesc(level.name, LanguageHelper::getString("level_info_regular_reward"));
        dialog->setFrameName(ItemHelper::getItemSetting(level.item1).picture,
                             ItemHelper::getItemSetting(level.item2).picture,
                             ItemHelper::getItemSetting(level.item3).picture);
        // The first reward as one already seen, the others still unknown.
        dialog->setBlackFrame(false, true, true);
        recordButtons(dialog, kind);
        return dialog;
    }
    if (kind == "bag") {
        const ItemSetting item = ItemHelper::getItemSetting(kBagItem);
        BagViewDialog* dialog = BagViewDialog::create();
        dialog->setFrameName(item.picture);
        dialog->setInfo(item.name);
        recordButtons(dialog, kind);
        return dialog;
    }
    if (kind == "edit") {
        EditBoxDialog* dialog = EditBoxDialog::create();
        dialog->SetDefaultValue(LanguageHelper::getString("enter_name"), LanguageHelper::getString("enter_name"), "");
        dialog->setYesButtonCallBack(
            [](Dialog* d) { record("dialog:edit:yes:" + static_cast<EditBoxDialog*>(d)->GetString()); });
        dialog->setNoButtonCallBack([](Dialog*) { record("dialog:edit:no"); });
        return dialog;
    }
    return nullptr;
}

Scene* makeDialog(const std::string& kind) {
    Scene* scene = emptyScene();
    if (Dialog* dialog = makeDialogOf(kind)) {
        scene->addChild(dialog);
    }
    return scene;
}

// Over the sample scene, so the touch the hint lets through presses the button under it.
Scene* makeHint(const std::string&) {
    Scene* scene = sample::createEngineSampleScene();
    if (MaskHint* hint = MaskHint::create(kHintRect)) {
        hint->setFinishCallBack([](MaskHint*) { record("hint:finished"); });
        scene->addChild(hint, kHintZ);
    }
    return scene;
}

// Over an empty scene, as the home room opens it; the trip's start hook is recorded.
Scene* makeStarMap(const std::string&) {
    Scene* scene = emptyScene();
    Koboru::StarMap* map = Koboru::StarMap::create();
    map->setStartPreHook(
        [](Koboru::StarMap*) { record("starmap:trip:" + std::to_string(Koboru::StarMap::getStartPage())); });
    scene->addChild(map, kOverRoomZ);
    return scene;
}

// A furnished room to look at: the basic wallpaper, two pieces of furniture and a flowerpot placed, one more of
// each kind and some food in the bag, energy for the rocket, and the room's and the editor's tutorial talks seen.
void furnishRoom() {
    Koboru::GameRecord& record = Koboru::GameRecord::getInstance();
    record.roomWallpaper = 10001;
    record.bag[10001] = {10001, 1, 0};
    record.bag[20001] = {20001, 1, 1};
    record.bag[20004] = {20004, 1, 1};
    record.bag[20005] = {20005, 1, 0};
    record.bag[1007] = {1007, 2, 1};
    record.bag[21000] = {21000, 3, 0};
    record.roomLayout = {{20001, 160, 59}, {20004, 380, 59}, {1007, 200, 112}};
    record.battery = 3;
    for (const char* seen : {"begin4-1", "begin5-1", "begin5-2", "begin5-3"}) {
        record.SetSystemItemCount(seen, 1);
    }
}

Scene* makeRoom(bool editing) {
    furnishRoom();
    Scene* scene = Koboru::Room::createScene();
    if (editing) {
        for (Node* child : scene->getChildren()) {
            if (auto* room = dynamic_cast<Koboru::Room*>(child)) {
                room->getEditor()->enableEditorMode(true);
            }
        }
    }
    return scene;
}

// Over an empty scene, as the home room opens it; closing it is recorded.
Scene* makeCollection(const std::string&) {
    Scene* scene = emptyScene();
    Koboru::CollectionView* book = Koboru::CollectionView::create();
    book->setFinishCallBack([](Koboru::CollectionView*) { record("collection:finished"); });
    scene->addChild(book, kOverRoomZ);
    return scene;
}

// The dressing rooms, over an empty scene as over the home room; leaving records "<name>:finished".
Scene* makeDressRoom(bool mall, const std::string& name) {
    Scene* scene = emptyScene();
    Koboru::DressRoom* room = mall ? Koboru::InterstellarDressRoom::create() : Koboru::DressRoom::create();
    room->setFinishCallBack([name](Koboru::DressRoom*) { record(name + ":finished"); });
    scene->addChild(room, kOverRoomZ);
    return scene;
}

// The daily quests screen as the home room opens it once the clock has answered: the daily hook first, then the
// screen stamping a due check-in. The player has watched one rewarded video today, so one quest can be collected.
// Without an answer in time the screen opens as it is, showing "??:??".
Scene* makeDaily(const std::string&) {
    Scene* scene = emptyScene();
    auto waited = std::make_shared<float>(0.0f);
    scene->schedule(
        [scene, waited](float dt) {
            *waited += dt;
            const bool synced = Koboru::TimeStamp::getInstance().Get() != 0;
            if (!synced && *waited < kDailyClockWait) {
                return;
            }
            scene->unschedule("preview.daily");
            Koboru::GameRecord& save = Koboru::GameRecord::getInstance();
            if (synced) {
                save.TimeStempUpdatedHook();
                save.UpdateDailyQuest(kDailyWatchedVideoQuest, 1);
                save.SaveTimeRecord();
            }
            log("preview: daily opens %s network time", synced ? "with" : "without");
            Koboru::DailyQuest* daily = Koboru::DailyQuest::create();
            daily->setFinishCallBack([](Koboru::DailyQuest*) { record("daily:finished"); });
            scene->addChild(daily, kOverRoomZ);
            if (synced && !save.dailyBonusIsGet) {
                daily->JumpToDailyBonus();
            }
        },
        kDailyClockPoll, "preview.daily");
    return scene;
}

// The planet map of a trip drawn as the star map draws it, for a player past the tutorial; the level a point
// opens is recorded as "planet:level:<key>".
Scene* makePlanet(const std::string& id) {
    Koboru::GameRecord& save = Koboru::GameRecord::getInstance();
    for (const char* step : kTutorialSteps) {
        save.SetSystemItemCount(step, 1);
    }
    for (const char* quest : kFinishedQuests) {
        QuestManager::getInstance().UpdateQuestStatus(quest, quest_status::kFinished);
    }
    Koboru::Planet::setLevelSceneFactory([](const std::string& levelKey, const std::string& npcId) {
        record("planet:level:" + levelKey);
        return Koboru::GameScene::createScene(levelKey, npcId);
    });
    Koboru::Planet* planet = Koboru::Planet::create();
    planet->SetLevel(Koboru::LevelGenerator::getInstance().getRandomLevel(id));
    planet->SetPlanetID(id);
    Scene* scene = Scene::create();
    scene->addChild(planet);
    return scene;
}

// The shop and the workshop as a talk opens them inside a level run: the level scene's seed drawn as a level
// load draws it. Leaving is recorded as "shop:left" or "craft:left".
void seedLevelScene() {
    Koboru::GameScene::getInstance()->setSeed(Random::shared().next() & INT32_MAX);
}

Scene* makeShop(const std::string& id) {
    Scene* scene = emptyScene();
    seedLevelScene();
    Koboru::ShopView* shop = Koboru::ShopView::create();
    shop->SetShopID(id);
    shop->setFinishCallBack([](Koboru::ShopView*) { record("shop:left"); });
    scene->addChild(shop);
    return scene;
}

Scene* makeWorkshop(const std::string& id) {
    Scene* scene = emptyScene();
    seedLevelScene();
    Koboru::CraftView* workshop = Koboru::CraftView::create();
    workshop->SetCraftID(id);
    workshop->setFinishCallBack([](Koboru::CraftView*) { record("craft:left"); });
    scene->addChild(workshop);
    return scene;
}

} // namespace

std::span<const PreviewMaker> previewMakers() {
    static constexpr PreviewMaker kMakers[] = {
        {"talk:", "KEY", nullptr, makeTalk},
        {"dialog:", "KIND", dialogKinds, makeDialog},
        {"hint", nullptr, nullptr, makeHint},
        {"starmap", nullptr, nullptr, makeStarMap},
        {"room", nullptr, nullptr, [](const std::string&) { return makeRoom(false); }},
        {"room-editor", nullptr, nullptr, [](const std::string&) { return makeRoom(true); }},
        {"collection", nullptr, nullptr, makeCollection},
        {"dressroom", nullptr, nullptr, [](const std::string&) { return makeDressRoom(false, "dressroom"); }},
        {"mall", nullptr, nullptr, [](const std::string&) { return makeDressRoom(true, "mall"); }},
        {"daily", nullptr, nullptr, makeDaily},
        {"planet:", "ID", planetIds, makePlanet},
        {"shop:", "ID", nullptr, makeShop},
        {"craft:", "ID", nullptr, makeWorkshop},
    };
    return kMakers;
}

} // namespace preview
