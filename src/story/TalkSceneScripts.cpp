/*
 * Runs the script attached to a talk line. RunScript picks the handler by number and passes the
 * line's text as its argument. Handlers either finish at once and call Advance, or open a pop-up
 * whose callback continues the talk later. Such callbacks compare the _shownSerial captured at
 * opening with the current one and check _finished, so a late answer does not disturb another
 * line. When a pop-up cannot be built, the handler logs a warning and leaves the talk on its line.
 */
#include "story/TalkScene.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "story/ITalkLevel.h"
#include "story/ITalkPopups.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkSceneConstants.h"

namespace Koboru {

using namespace talk_scene;

namespace {

void playRewardSound() {
    engine::AudioEngine::getInstance().playEffect(kRewardSound);
}

// The screen a script asks for cannot be built here; the script then behaves as if it had no argument.
void logMissing(int number, const char* screen, const std::string& argument) {
    engine::logAt(engine::LogLevel::Warning, "talk: script %d needs the %s (\"%s\"), which is not available", number,
                  screen, argument.c_str());
}

} // namespace

// The index must be a valid position in _lines, as it is not checked here. Scripts whose text
// field is only an argument blank the shown text first, so the player does not see raw keys or
// ids.
void TalkScene::RunScript(int number, int index) {
    // Copied: a script may append to the lines.
    const std::string argument = _lines[static_cast<size_t>(index)].text;
    switch (number) {
    case script::kGiveItem:
        GiveItem(argument);
        break;
    case script::kEnterName:
        AskName();
        break;
    case script::kOptions:
        SetShownText({});
        // With no usable option there would be nothing to choose, so the talk moves on by itself.
        if (!ShowOptionMenu(argument, false)) {
            Advance();
        }
        break;
    case script::kPhoto:
        SetShownText({});
        if (!argument.empty()) {
            ShowPhoto(argument);
        }
        break;
    case script::kShop:
    case script::kWorkshop:
        SetShownText({});
        if (!argument.empty()) {
            OpenScreen(number, argument);
        }
        break;
    case script::kOpenUrl:
        SetShownText({});
        if (!argument.empty()) {
            OpenUrl(argument);
        }
        break;
    case script::kStoryStep:
        SetShownText({});
        if (!argument.empty()) {
            AdvanceStory(argument);
        }
        break;
    case script::kCountedOptions:
        SetShownText({});
        if (!argument.empty()) {
            ShowOptionMenu(argument, true);
        }
        break;
    case script::kLevelBranch:
        SetShownText({});
        BranchOnLevel();
        break;
    case script::kClearGhost:
        // Outside a playing level there is no ghost to clear and the script has no effect. The
        // shown text is left alone here.
        if (ITalkLevel* level = getPlayingLevel()) {
            level->ClearGhost();
        }
        break;
    case script::kAskText:
        SetShownText({});
        AskText(argument);
        break;
    default: // 0, and numbers the game does not know
        break;
    }
}

// The item goes into the user's bag before the pop-up is built, so it is kept even if the pop-up
// is not available. kNoItemId only shows that entry's name and gives nothing.
void TalkScene::GiveItem(const std::string& argument) {
    if (argument == kNoItemId) {
        SetShownText(ItemHelper::getItemSetting(kNoItemId).name);
        return;
    }
    int itemId = 0;
    // Text that is not a number ends the script before anything is added, and _lastItemId keeps
    // its earlier value.
    if (!Util::ReadInt(argument, itemId)) {
        engine::logAt(engine::LogLevel::Warning, "talk: script 1 has no item id in \"%s\"", argument.c_str());
        return;
    }
    User::getInstance().addItem(itemId, 1);
    _lastItemId = argument;
    const ItemSetting item = ItemHelper::getItemSetting(argument);
    SetShownText(LanguageHelper::getString(kGotItemPrefixKey, kGotItemPrefix) + item.name);
    playRewardSound();
    ITalkPopups* popups = getPopups();
    engine::Node* award = popups ? popups->CreateItemAward(item.picture,
                                                           [itemId] {
                                                               // The level is looked up when the award closes, not
                                                               // when it opens, so the item goes to the level
                                                               // playing at that moment, or to none.
                                                               if (ITalkLevel* level = getPlayingLevel()) {
                                                                   level->AddItem(itemId);
                                                               }
                                                           })
                                 : nullptr;
    if (!award) {
        logMissing(script::kGiveItem, "award pop-up", argument);
        return;
    }
    AddPopup(award);
}

void TalkScene::AskName() {
    ITalkPopups* popups = getPopups();
    const std::string title = LanguageHelper::getString(kEnterNameKey);
    // Marks the line that asked. If this is 7 now and _shownSerial is 8 when the player answers,
    // the name is still stored but the newer line's text is not overwritten.
    const unsigned serial = _shownSerial;
    // The box is the layer's child, so the layer outlives every call back from it.
    engine::Node* box =
        popups
            ? popups->CreateTextEntry(title, title, LanguageHelper::getString(kDefaultNameKey),
                                      [this, serial](const std::string& name) {
                                          Util::SetUserName(name);
                                          if (serial == _shownSerial && !_finished) {
                                              SetShownText(LanguageHelper::getString(kNameStoredKey, kNameStoredText));
                                              // The text was replaced after the line had been
                                              // shown, so typing has to start over for the new
                                              // sentence.
                                              RestartTyping();
                                          }
                                      })
            : nullptr;
    if (!box) {
        logMissing(script::kEnterName, "text-entry box", title);
        return;
    }
    AddPopup(box);
}

// The talk waits on a blank line until the picture is closed; the callback then advances it,
// provided the same line is still showing.
void TalkScene::ShowPhoto(const std::string& file) {
    ITalkPopups* popups = getPopups();
    const unsigned serial = _shownSerial;
    engine::Node* award = popups ? popups->CreatePictureAward(file,
                                                              [this, serial] {
                                                                  if (serial == _shownSerial && !_finished) {
                                                                      Advance();
                                                                  }
                                                              })
                                 : nullptr;
    if (!award) {
        logMissing(script::kPhoto, "award pop-up", file);
        return;
    }
    // The decorative frame is optional: without its picture the award is shown bare. As a child of
    // the award it is scaled along with it below.
    if (engine::Sprite* frame = engine::Sprite::create(kPhotoFramePicture)) {
        frame->setPosition(kPhotoFramePosition);
        award->addChild(frame);
    }
    award->setScale(kPhotoPopupScale);
    AddPopup(award);
    playRewardSound();
}

// Serves both the shop and the workshop: any number other than script::kShop opens the workshop.
// The two share one closing callback, which advances the talk only while the line that opened the
// screen is still showing.
void TalkScene::OpenScreen(int number, const std::string& argument) {
    ITalkPopups* popups = getPopups();
    const unsigned serial = _shownSerial;
    auto onClosed = [this, serial] {
        if (serial == _shownSerial && !_finished) {
            Advance();
        }
    };
    const bool shop = number == script::kShop;
    engine::Node* screen = nullptr;
    if (popups) {
        screen = shop ? popups->CreateShopView(argument, onClosed) : popups->CreateCraftView(argument, onClosed);
    }
    if (!screen) {
        logMissing(number, shop ? "shop view" : "crafting view", argument);
        return;
    }
    // The sound comes after this, so it is not played for a screen that could not be built.
    AddPopup(screen);
    playRewardSound();
}

void TalkScene::OpenUrl(const std::string& address) {
    if (engine::Application* application = engine::Application::getInstance()) {
        application->openURL(address);
    }
    // Opening the address does not hold up the talk; it advances even when there is no application
    // object.
    Advance();
}

// Adds 1 to the counter and makes the mission available, the status that LoadCurrentText turns
// into accepted once the player opens its talk. The talk advances even if the argument was
// incomplete.
void TalkScene::AdvanceStory(const std::string& argument) {
    // Counter name, then mission id; without both parts nothing changes.
    const std::vector<std::string> parts = Util::Split(argument, kScript8Separator);
    if (parts.size() >= 2) {
        GameRecord& record = GameRecord::getInstance();
        record.AddSystemItem(parts[0], 1);
        record.UpdateQuestStatus(parts[1], quest_status::kAvailable);
    }
    Advance();
}

void TalkScene::BranchOnLevel() {
    ITalkLevel* level = getPlayingLevel();
    if (!level) {
        // Without a playing level there is no cat to ask about, so no branch is loaded and the
        // talk is not advanced.
        return;
    }
    const char* suffix = level->IsCatHurt() ? kHurtSuffix : kUnhurtSuffix;
    // The key is the current talk's id followed by the suffix. Unlike CheckOption, this neither
    // clears _lines nor resets _lineIndex, so Advance continues from the current line. If the
    // branch has no talk of its own, the default talk is loaded instead.
    if (!StoryHelper::getTalkSetting(_currentTalkId + suffix, _lines)) {
        StoryHelper::getTalkSetting(kDefaultTalkId, _lines);
    }
    Advance();
}

// The typed text is ignored: whatever the player enters, confirming it only advances the talk. The
// question serves as the box's title, and the field starts without a preset.
void TalkScene::AskText(const std::string& question) {
    ITalkPopups* popups = getPopups();
    const unsigned serial = _shownSerial;
    engine::Node* box = popups ? popups->CreateTextEntry(question, LanguageHelper::getString(kEnterTextKey), {},
                                                         [this, serial](const std::string&) {
                                                             if (serial == _shownSerial && !_finished) {
                                                                 Advance();
                                                             }
                                                         })
                               : nullptr;
    if (!box) {
        logMissing(script::kAskText, "text-entry box", question);
        return;
    }
    AddPopup(box);
}

// The pop-up becomes a child of the scene, which the callbacks rely on, since they hold a plain
// pointer to it.
void TalkScene::AddPopup(engine::Node* popup) {
    addChild(popup, kPopupZ);
}

} // namespace Koboru
