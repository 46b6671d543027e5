#pragma once

#include "engine/base/Vec2.h"
#include "story/Quest.h"

#include <functional>
#include <string>
#include <vector>

namespace Koboru {

// What the contact behaviours need of the level scene: its pause, its talk layer slot, the coin counter and the
// coin flight, the speech bubbles, the per-level running settings and the level key. The level scene implements
// it and registers itself with KBObjectContact::setLevelScene while a level is loaded.
class IKBLevelScene {
public:
    // How an NPC's talk is to be opened.
    struct TalkRequest {
        // Whether the talk layer gets a story talk (dialogId + "-" + key of storyFile); without one it opens on
        // its quest menu only.
        bool withStory = false;
        std::string storyFile;
        std::string dialogId;
        std::string key;
        // The quests for the talk's opening menu.
        std::vector<Quest> quests;
    };
    // What the finished talk layer reports to its finish callback.
    struct TalkResult {
        // Empty when the player cancelled.
        std::string currentTalkId;
        // The item the talk gave last, empty if none.
        std::string lastItemId;
    };
    using TalkFinished = std::function<void(const TalkResult&)>;

    virtual ~IKBLevelScene() = default;

    // Whether a talk layer is shown over the level.
    virtual bool HasTalkLayer() const = 0;
    // While paused the cat is stopped every frame.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Creates a talk layer as asked, sets onFinished as its finish callback, shows it and adds it to the level
    // scene's talk layer slot.
    virtual void OpenTalk(const TalkRequest& request, TalkFinished onFinished) = 0;
    // Refreshes the speech bubbles of the shown NPCs.
    virtual void UpdateDialogStatus() = 0;
    // Sets the coin counter to the wallet's balance when they differ.
    virtual void UpdateMoneyFromGameRecord() = 0;
    // The coin flight from position (screen pixels) to the counter; amount is already in the wallet.
    virtual void AddMoney(const engine::Vec2& position, int kbid, int amount) = 0;
    // Per-level named settings; a key never set reads 0. Forgotten at the next level load.
    virtual void SetRunningSetting(const std::string& key, int value) = 0;
    virtual int GetRunningSetting(const std::string& key) const = 0;
    virtual std::string getLevelKey() const = 0;

protected:
    IKBLevelScene() = default;
    IKBLevelScene(const IKBLevelScene&) = default;
    IKBLevelScene& operator=(const IKBLevelScene&) = default;
};

} // namespace Koboru
