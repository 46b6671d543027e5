#include "story/TalkScene.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "record/GameRecord.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkSceneConstants.h"

#include <memory>

namespace Koboru {

using namespace talk_scene;

// The zero anchor makes an option's position its bottom-left corner, which ShowMenu relies on when
// it stacks the items. If the sprite frame is missing, a plain Scale9Sprite takes its place, so
// the label still has a parent and the option keeps its size.
engine::Node* TalkScene::getMenuOption(const std::string& text) {
    engine::Scale9Sprite* option = engine::Scale9Sprite::createWithSpriteFrameName(kOptionFrame, kFrameCapInsets);
    if (!option) {
        option = engine::Scale9Sprite::create();
    }
    option->setPreferredSize(kOptionSize);
    option->setAnchorPoint(engine::Vec2::ZERO);
    engine::Label* label = engine::Label::createWithTTF(text, kFontFile, kOptionFontSize);
    label->setColor(kTextColor);
    label->setPosition(kOptionLabelPosition);
    option->addChild(label);
    return option;
}

// Each entry's identifier is what LoadCurrentText compares later: a mission id, the story key or
// kCancelOption. Cancel is added unconditionally, so the menu has at least one entry even with no
// quests and no story.
void TalkScene::ShowOpeningMenu() {
    std::vector<MenuOption> options;
    for (const Quest& quest : _quests) {
        options.push_back({quest.title, quest.mission_id});
    }
    if (!_storyKey.empty()) {
        options.push_back({LanguageHelper::getString(kNormalDialogKey), _storyKey});
    }
    options.push_back({LanguageHelper::getString(kCancelDialogKey), kCancelOption});
    ShowMenu(options, [this](const MenuOption& option) { LoadCurrentText(option.identifier); });
}

void TalkScene::LoadCurrentText(const std::string& option) {
    if (option == kCancelOption) {
        _currentTalkId.clear();
        Finish();
        return;
    }
    _lineIndex = 0;
    bool found = false;
    // The story key is tested before the quests, so an identifier equal to _storyKey loads the
    // story and touches no quest status.
    if (option == _storyKey) {
        found = StoryHelper::getTalkSetting(_storyKey, _lines);
        _currentTalkId = _storyKey;
    } else {
        QuestManager& quests = QuestManager::getInstance();
        found = quests.getQuestTalkSetting(option, _lines);
        _currentTalkId = option;
        // Only a quest still marked available moves to accepted; with another status, opening its
        // talk again changes nothing in the record.
        if (GameRecord::getInstance().GetQuestStatus(option) == quest_status::kAvailable) {
            quests.UpdateQuestStatus(option, quest_status::kAccepted);
        }
    }
    if (!found) {
        loadDefaultText();
    }
    // Removed before the line is shown: its script may put up a menu of its own.
    RemoveMenu();
    ShowLineFrom(_lineIndex);
}

// The key comes first in the list but second in MenuOption: "pay:Hand it over" gives the
// identifier "pay" and the label "Hand it over". Fields after the second are not read, and each
// entry carries the same counting flag.
std::vector<TalkScene::MenuOption> TalkScene::ParseOptions(const std::string& list, bool counting) {
    std::vector<MenuOption> options;
    for (const std::string& entry : Util::Split(list, kOptionSeparator)) {
        const std::vector<std::string> fields = Util::Split(entry, kOptionFieldSeparator);
        // An entry needs a key, a ":" and a label; anything less is skipped.
        if (fields.size() < 2 || fields[1].empty()) {
            continue;
        }
        options.push_back({fields[1], fields[0], counting});
    }
    return options;
}

// Returns false, leaving a menu already on screen untouched, when no entry could be parsed.
// RunScript uses that result to move on instead of waiting for a choice nobody can make.
bool TalkScene::ShowOptionMenu(const std::string& list, bool counting) {
    const std::vector<MenuOption> options = ParseOptions(list, counting);
    if (options.empty()) {
        return false;
    }
    ShowMenu(options, [this](const MenuOption& option) { CheckOption(option); });
    return true;
}

void TalkScene::CheckOption(const MenuOption& option) {
    _lines.clear();
    _lineIndex = 0;
    QuestManager& quests = QuestManager::getInstance();
    bool found = false;
    // A pay choice whose goal is not met takes the else branch, like other options, so nothing is
    // paid and the "other" talk follows.
    if (option.identifier == kPayOptionKey && quests.CheckQuestCanBeFinish(_currentTalkId)) {
        quests.PayQuestGoalCondition(_currentTalkId);
        found = quests.getQuestTalkSetting(_currentTalkId + QuestManager::kPaidTalkSuffix, _lines);
    } else {
        // Set on this branch only; a successful payment leaves _countsOnFinish as it was.
        _countsOnFinish = option.counting;
        if (option.counting) {
            quests.UpdateQuestStatus(_currentTalkId, quest_status::kGoalFulfilled);
        }
        found = quests.getQuestTalkSetting(_currentTalkId + QuestManager::kOtherTalkSuffix, _lines);
    }
    if (!found) {
        loadDefaultText();
    }
    RemoveMenu();
    ShowLineFrom(_lineIndex);
}

void TalkScene::ShowMenu(const std::vector<MenuOption>& options, std::function<void(const MenuOption&)> onChosen) {
    RemoveMenu();
    engine::Node* container = engine::Node::create();
    container->addChild(Util::GetFullMaskNoRemoveSelf(), kMenuMaskZ);
    engine::Node* menu = engine::Node::create();
    container->addChild(menu, kMenuItemsZ);

    // Stacked top to bottom around the middle of the visible screen.
    const engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 centre = director.getVisibleOrigin() + engine::Vec2{director.getVisibleSize().width / 2.0f,
                                                                           director.getVisibleSize().height / 2.0f};
    const float count = static_cast<float>(options.size());
    // There is one gap fewer than options. If an option were 40 high and the gap 10, three options
    // would take 3 * 40 + 2 * 10 = 140, so the first top lies 70 above the centre and the bottoms
    // at +30, -20 and -70.
    const float height = count * kOptionSize.height + (count - 1.0f) * kOptionSpacing;
    std::vector<engine::Node*> items;
    float top = centre.y + height / 2.0f;
    for (const MenuOption& option : options) {
        engine::Node* item = getMenuOption(option.label);
        item->setPosition(centre.x - kOptionSize.width / 2.0f, top - kOptionSize.height);
        menu->addChild(item);
        items.push_back(item);
        top -= kOptionSize.height + kOptionSpacing;
    }

    // An option is chosen when a touch that began on it also ends on it; touches elsewhere fall to the mask.
    auto itemAt = [menu, items](const engine::Vec2& location) -> int {
        // Bounding boxes are in the space of the items' parent, so the touch has to be converted
        // to the menu's space before the test.
        const engine::Vec2 local = menu->convertToNodeSpace(location);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->getBoundingBox().containsPoint(local)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Shared by the three listener callbacks: each lambda copies the pointer, not the number, so
    // the end of a touch sees what its beginning stored. -1 means no option is pressed.
    auto pressed = std::make_shared<int>(-1);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [itemAt, pressed](engine::Touch* touch, engine::Event*) {
        *pressed = itemAt(touch->getLocation());
        return *pressed >= 0;
    };
    listener->onTouchEnded = [this, itemAt, pressed, options, onChosen](engine::Touch* touch, engine::Event*) {
        const int index = *pressed;
        *pressed = -1;
        if (index >= 0 && itemAt(touch->getLocation()) == index) {
            // Keeps the scene alive until the handler returns, since choosing cancel leads to
            // Finish.
            engine::RefPtr<TalkScene> self(this);
            onChosen(options[static_cast<size_t>(index)]);
        }
    };
    listener->onTouchCancelled = [pressed](engine::Touch*, engine::Event*) { *pressed = -1; };
    menu->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, menu);

    addChild(container, kMenuZ);
    _optionContainer = container;
}

// Does nothing without a menu. The member is cleared before the container is removed, so a nested
// call during removal finds no menu to remove twice.
void TalkScene::RemoveMenu() {
    if (_optionContainer) {
        engine::Node* container = _optionContainer;
        _optionContainer = nullptr;
        container->removeFromParent();
    }
}

} // namespace Koboru
