// The NPC side of KBObjectContact: opening the talk over the paused level and what the talk's end records.

#include "data/Util.h"
#include "engine/base/RefPtr.h"
#include "level/IKBLevelScene.h"
#include "level/IKBObject.h"
#include "level/KBObjectContact.h"
#include "record/GameRecord.h"
#include "story/QuestManager.h"

namespace Koboru {

using namespace KBObjectContactConfig;

namespace {

// A missing property reads as an empty string, so callers need no separate test for absence.
std::string textOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it == meta.end() ? std::string() : it->second.asString();
}

bool flagOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it != meta.end() && it->second.asBool();
}

// The NPC's dialog properties as they were when its talk opened.
struct DialogInfo {
    std::string type;
    std::string npcId;
    std::string dialogId;
    std::string key;
    std::string forceClose;
    bool noClose = false;

    // The form in which a talk is marked as shown: dialog "12" with key "3" gives "12-3".
    std::string talkKey() const { return dialogId + "-" + key; }
};

DialogInfo dialogInfoOf(const engine::ValueMap& meta) {
    DialogInfo info;
    info.type = textOf(meta, kType);
    info.npcId = textOf(meta, kNpcId);
    info.dialogId = textOf(meta, kDialogId);
    info.key = textOf(meta, kKey);
    info.forceClose = textOf(meta, kForceClose);
    info.noClose = flagOf(meta, kNoClose);
    return info;
}

// Undoes the Pause of DialogContact, so each way out of finishDialog has to end here or the level
// stays paused.
void refreshAndResume() {
    if (IKBLevelScene* scene = KBObjectContact::getLevelScene()) {
        scene->UpdateDialogStatus();
        scene->Resume();
    }
}

void finishDialog(const DialogInfo& info, IKBObject* object, const IKBLevelScene::TalkResult& result) {
    // Without a talk id nothing is recorded and the NPC stays.
    if (result.currentTalkId.empty()) {
        refreshAndResume();
        return;
    }
    IKBLevelScene* scene = KBObjectContact::getLevelScene();
    // Must come before the triggered check below, so that the talk just ended already counts as
    // shown.
    KBObjectContact::AddTriggeredDialog(result.currentTalkId);
    if (scene) {
        scene->UpdateMoneyFromGameRecord();
    }

    const std::string talkKey = info.talkKey();
    const bool triggered = KBObjectContact::CheckIfDialogTriggered(talkKey);
    // Asked afresh instead of reusing the request's list, because the talk may have changed which
    // quests are open.
    const bool noQuests = QuestManager::getInstance().CheckQuestAvailable(info.npcId).empty();
    if (info.type == kTypeQuest && noQuests) {
        object->setIsDead(true);
    }
    // An NPC with story talk leaves once its own talk has been shown and it has no quests left;
    // NO_CLOSE exempts it from this rule, but not from the quest or FORCE_CLOSE rules.
    if (!info.noClose && noQuests && triggered) {
        object->setIsDead(true);
    }

    GameRecord& record = GameRecord::getInstance();
    bool counted = false;
    if (!result.lastItemId.empty()) {
        const std::string levelKey = scene ? scene->getLevelKey() : std::string();
        // Level key "L1" and item "7" count under "L1-Item7".
        record.AddSystemItem(levelKey + kLevelItemInfix + result.lastItemId, 1);
        counted = true;
    }
    // Only the NPC's own talk raises its counter; ending on another talk id does not.
    if (result.currentTalkId == talkKey) {
        record.AddSystemItem(info.npcId, 1);
        counted = true;
    }
    if (counted) {
        // The level's item counter too: leaving the level saves nothing, and the item must not come again.
        record.SaveSystemItem();
    }

    if (!info.forceClose.empty() && Util::CheckCondition(info.forceClose)) {
        object->setIsDead(true);
    }
    refreshAndResume();
}

} // namespace

void KBObjectContact::DialogContact(IPlayer*, IKBObject* object) {
    IKBLevelScene* scene = getLevelScene();
    // A second contact while a talk is open must not pause the level or open another layer.
    if (!scene || scene->HasTalkLayer()) {
        return;
    }
    scene->Pause();

    const DialogInfo info = dialogInfoOf(object->getDialogMeta());
    IKBLevelScene::TalkRequest request;
    // The story part plays until its talk key is marked as shown, or each time with NO_CLOSE. A
    // Quest NPC never gets it, only the quest list.
    request.withStory = (info.noClose || !CheckIfDialogTriggered(info.talkKey())) && info.type != kTypeQuest;
    request.storyFile = kStoryFile;
    request.dialogId = info.dialogId;
    request.key = info.key;
    request.quests = QuestManager::getInstance().CheckQuestAvailable(info.npcId);

    // The talk may outlive the object's place on the map; it must not outlive the object.
    const engine::RefPtr<engine::Ref> keep(dynamic_cast<engine::Ref*>(object));
    // info is captured by value because this function has returned by the time the talk ends.
    scene->OpenTalk(
        request, [info, object, keep](const IKBLevelScene::TalkResult& result) { finishDialog(info, object, result); });
}

} // namespace Koboru
