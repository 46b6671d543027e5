// The planet map's side panels: the quest board with its hints, the exploration label, the bag and food-can
// buttons and the refill of cans by a rewarded video.

#include "data/LanguageHelper.h"
#include "engine/actions/MoveTo.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/BagView.h"
#include "screens/Planet.h"
#include "services/ADHander.h"
#include "story/QuestManager.h"
#include "ui/Dialog.h"

#include <cstdio>

namespace Koboru {

using namespace planet_map;

namespace {

// Builds the quest board, the bag and food buttons and the refill dialog for the planet layer, and
// refreshes the texts that follow quest progress. UpdateQuestScrollView rebuilds the hint list
// from nothing, both when the board is made and on a progress update, and GetHintListLayout then
// decides where the list sits. The refreshing methods test the label and the list for null, so
// progress may be updated before either exists.
constexpr auto kPlist = engine::ui::TextureResType::PLIST;

engine::ui::Button* topRightButton(const char* frame, const engine::Vec2& position) {
    engine::ui::Button* button = engine::ui::Button::create(frame, {}, {}, kPlist);
    button->setAnchorPoint(kTopRightAnchor);
    button->setPosition(position);
    return button;
}

} // namespace

// The two branches meet without a jump: a height of 107 gives y 119 - 107 = 12, and 108 gives the
// fixed y 11. A short list of 60 is put at y 59, so its top still reaches 119.
Planet::HintListLayout Planet::GetHintListLayout(int height) {
    if (height > kHintListMaxFixedHeight) {
        return {{kHintListPosition.x, kHintListScrollingY}, true};
    }
    return {{kHintListPosition.x, kHintListTop - static_cast<float>(height)}, false};
}

void Planet::UpdateQuestProgress() {
    const float explored = QuestManager::getInstance().GetPlanetQuestPrecentage(_planetId);
    UpdateQuestScrollView();
    // The hint list is refreshed even when there is no label, so this return must stay below that
    // call.
    if (!_explorationLabel) {
        return;
    }
    char text[128];
    // The quest share is a fraction: 0.256 becomes 25.6 and prints as 25.6% after the translated
    // word. A text too long for the buffer is cut.
    std::snprintf(text, sizeof text, kExplorationFormat, LanguageHelper::getString(kExploreKey).c_str(),
                  static_cast<double>(explored * 100.0f));
    _explorationLabel->setString(text);
}

void Planet::AddQuestBar() {
    _questBoard = engine::Sprite::createWithSpriteFrameName(kBoardFrame);
    // Without the frame an empty sprite stands in, so the tab and the list still have a parent.
    if (!_questBoard) {
        _questBoard = engine::Sprite::create();
    }
    _questBoard->setAnchorPoint({1, 0});
    _questBoard->setPosition(kBoardClosed);
    addChild(_questBoard, kPanelZ);

    _questBoardTab = engine::ui::Button::create(kBoardOpenFrame, kBoardOpenFrame, {}, kPlist);
    _questBoardTab->setAnchorPoint({0, 0.5f});
    _questBoardTab->setPosition(kTabPosition);
    _questBoardTab->addClickEventListener([this](engine::Ref*) { ToggleQuestBoard(); });
    _questBoard->addChild(_questBoardTab);

    _questScrollView = engine::ui::ScrollView::create();
    _questScrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _questScrollView->setAnchorPoint({0, 0});
    _questScrollView->setPosition(kHintListPosition);
    _questScrollView->setContentSize(kHintListSize);
    _questScrollView->setScrollBarEnabled(true);
    _questBoard->addChild(_questScrollView);
    // Needs the list to exist; it also replaces the position and the scroll bar setting given
    // above.
    UpdateQuestScrollView();
}

void Planet::ToggleQuestBoard() {
    // The board counts as closed only at exactly x 0, so a tap while it slides sends it back.
    const bool closed = _questBoard->getPositionX() == 0.0f;
    // `closed` is the state before the tap, so a closed board gets the close picture as it starts
    // to open.
    const char* tab = closed ? kBoardCloseFrame : kBoardOpenFrame;
    _questBoard->runAction(engine::MoveTo::create(kBoardSlideSeconds, closed ? kBoardOpen : kBoardClosed));
    _questBoardTab->loadTextureNormal(tab, kPlist);
    _questBoardTab->loadTexturePressed(tab, kPlist);
}

void Planet::UpdateQuestScrollView() {
    if (!_questScrollView) {
        return;
    }
    const std::vector<Quest> hints = QuestManager::getInstance().GetQuestChainHint();
    _questScrollView->removeAllChildren();
    int height = 0;
    // Hints are stacked upwards from y 0, last one first, which leaves the first hint on top.
    for (size_t i = hints.size(); i-- > 0;) {
        const Quest& quest = hints[i];
        engine::Label* label =
            engine::Label::createWithTTF(quest.title + "\n" + quest.next_quest_text, kFontFile, kFontSize);
        label->setAnchorPoint({0, 0});
        // Set before the height is read below, because wrapping to this width can add lines.
        label->setMaxLineWidth(kHintWidth);
        // The bottom hint has no gap under it. With two hints 30 high, the last sits at 0, the
        // first at 30 + 8 = 38, and the total is 68.
        const int y = i + 1 == hints.size() ? height : height + kHintGap;
        label->setPosition({0, static_cast<float>(y)});
        _questScrollView->addChild(label);
        height = static_cast<int>(static_cast<float>(y) + label->getContentSize().height);
    }
    _questScrollView->setInnerContainerSize({kHintWidth, static_cast<float>(height)});
    const HintListLayout layout = GetHintListLayout(height);
    _questScrollView->setPosition(layout.position);
    _questScrollView->setScrollBarEnabled(layout.scrollBar);
}

void Planet::LoadBag() {
    _bagButton = topRightButton(kBagFrame, kBagPosition);
    _bagButton->addClickEventListener([this](engine::Ref*) { addChild(BagView::create(), kPopupZ); });
    addChild(_bagButton, kPanelZ);
}

void Planet::LoadFoodKitty() {
    _foodButton = topRightButton(kFoodFrame, kFoodPosition);
    _foodButton->addClickEventListener([this](engine::Ref*) {
        if (_cans == kFullCans) {
            ShowTalk(kFullCansTalk);
        } else {
            addChild(GetRefillCanDialog(), kPopupZ);
        }
    });
    addChild(_foodButton, kPanelZ);
}

Dialog* Planet::GetRefillCanDialog() {
    ADHander& ads = ADHander::getInstance();
    // The video may end after the planet is gone, so the callback keeps the shared cell instead of
    // `this` and looks up the planet only when it runs.
    ads.SetRewardCallbackFunction([self = _self](engine::Ref*) {
        if (Planet* planet = *self) {
            planet->LoadCan();
        }
    });
    ads.SetCancelCallbackFunction({});

    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kRefillInfoKey));
    dialog->setYesString(LanguageHelper::getString(kWatchVideoKey));
    dialog->setNoString(LanguageHelper::getString(kCancelKey));
    dialog->setYesButtonCallBack([](Dialog*) { ADHander::getInstance().FireRewardAD(kVideoPlacement); });
    // Readiness is read once, while the dialog is being built.
    if (!ads.CheckRewardADReady(kVideoPlacement)) {
        dialog->setYesButtonEnable(false);
        dialog->setYesString(LanguageHelper::getString(kLoadingVideoKey));
    }
    return dialog;
}

} // namespace Koboru
