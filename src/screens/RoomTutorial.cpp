// The home room's story prompts: the tutorial steps that point at the toolbar, and visiting quest givers.

#include "screens/Room.h"

#include "data/ItemHelper.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"
#include "ui/MaskHint.h"

#include <algorithm>
#include <string>

namespace Koboru {

using namespace room_layout;

namespace {

constexpr const char* kBegin5Key = "begin5";
constexpr const char* kBegin9Key = "begin9";
constexpr const char* kEditorStep = "1";
constexpr const char* kDressStep = "2";
constexpr const char* kDailyQuestStep = "4";

// Looks up the setting of each owned item until one is clothes; an empty item list gives false.
bool ownsClothes() {
    const std::vector<Item> items = User::getInstance().getItemList();
    return std::any_of(items.begin(), items.end(), [](const Item& item) {
        return item_type::isClothes(ItemHelper::getItemSetting(std::to_string(item.itemId)).item_type);
    });
}

} // namespace

// Shows at most one step per call, the first whose counters fit. No counter is written here, so a
// step returns at each call until its own counter is raised. With kCollectionQuest at 1, the other
// two unlock counters at 0 and no clothes owned, the dress step is passed over and the daily quest
// step shows if there is network time.
void Room::UpdateBeginnerDialog() {
    const GameRecord& record = GameRecord::getInstance();
    const auto count = [&record](const char* name) { return record.GetSystemItemCount(name); };
    if (count(kRoomTalkSeen) >= 1 && count(kEditorTalkSeen) == 0) {
        ShowTalk(this, kBegin5Key, kEditorStep, kScreenZ, kFurnishHint);
    } else if (count(kCollectionQuest) >= 1 && count(kMallUnlocked) == 0 && ownsClothes()) {
        ShowTalk(this, kBegin9Key, kDressStep, kScreenZ, kDressRoomHint);
    } else if (count(kCollectionQuest) >= 1 && count(kDailyQuestUnlocked) == 0 && HasNetworkTime()) {
        ShowTalk(this, kBegin9Key, kDailyQuestStep, kScreenZ, kDailyQuestHint);
    }
}

// Only the first available quest is told; others wait for a later call.
void Room::UpdateVisitDialog() {
    const std::vector<Quest> quests = QuestManager::getInstance().CheckQuestAvailable(kVisitPlace);
    if (quests.empty()) {
        return;
    }
    const Quest& quest = quests.front();
    if (!quest.npc_picture.empty()) {
        // A picture name the cache does not know leaves the visitor's present frame unchanged.
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance().getSpriteFrameByName(quest.npc_picture)) {
            _visitor->setSpriteFrame(frame);
        }
    }
    TalkScene* talk = TalkScene::create();
    if (quest.mission_id == kCollectionQuest) {
        // Captures the room alone: `quest` refers into the local list, which is gone once this
        // function returns.
        talk->setCallBack([this](TalkScene*) {
            if (MaskHint* hint = MaskHint::create(kCollectionHint)) {
                addChild(hint, kScreenZ);
            }
        });
    }
    talk->setQuestKey(quest.mission_id);
    addChild(talk, kScreenZ);
}

} // namespace Koboru
