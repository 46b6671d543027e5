/*
 * Builds the frame of the pop-up: mask, background, three tabs with one content node each, the
 * closing touch and the countdown timer. `init` creates the content nodes before the
 * `Add...Content` methods fill them, and `UpdateViewOrder` then shows one and hides the others.
 * Tabs, buttons and contents share the index order of `kTabs`. A touch outside the background
 * leads through `close` to the finish callback and then to removal.
 */
#include "screens/DailyQuest.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "screens/DailyQuestConstants.h"
#include "ui/Dialog.h"

namespace Koboru {

using namespace daily_quest;

namespace {

// The engine centres a title again whenever the button's picture changes.
void placeTabTitle(engine::ui::Button* tab) {
    engine::Label* title = tab->getTitleLabel();
    title->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    title->setPosition(kTabTitlePosition);
}

} // namespace

DailyQuest::DailyQuest() : _record(GameRecord::getInstance()) {}

DailyQuest* DailyQuest::create() {
    auto* screen = new DailyQuest();
    // The screen is not in the autorelease pool yet at this point, so a failed `init` has to
    // delete it directly.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool DailyQuest::init() {
    if (!Layer::init()) {
        return false;
    }
    _mask = Util::GetFullMaskOnlySprite();
    addChild(_mask, kMaskZ);

    _background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!_background) {
        _background = engine::Sprite::create(); // an empty panel still holds the tabs
    }
    _background->setPosition(kBackgroundPosition);
    addChild(_background, kBackgroundZ);

    for (size_t i = 0; i < kTabs.size(); ++i) {
        const Tab& tab = kTabs[i];
        engine::ui::Button* button =
            engine::ui::Button::create(tab.inactiveFrame, {}, {}, engine::ui::TextureResType::PLIST);
        button->setName(tab.name);
        button->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        button->setPosition(tab.position);
        button->setTitleFontName(kFont);
        button->setTitleFontSize(kTabTitleSize);
        button->setTitleText(LanguageHelper::getString(tab.name));
        placeTabTitle(button);
        const std::string name = tab.name;
        button->addClickEventListener([this, name](engine::Ref*) { UpdateViewOrder(name); });
        _background->addChild(button, kTabZ);
        _tabs[i] = button;

        // The content node sits at the background's corner with no offset, so positions inside a
        // tab are the same as positions inside the background.
        engine::Sprite* content = engine::Sprite::create();
        content->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        content->setPosition(engine::Vec2::ZERO);
        _background->addChild(content);
        _contents[i] = content;
    }
    // These calls add children to `_contents`, so they must come after the loop that fills the
    // array.
    AddDailyQuestContent();
    AddDailyBonusContent();
    AddTimeBonusContent();

    // The controls above the mask hear a touch first; what they leave inside the background is only swallowed.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The bounding box is in the coordinates of the background's parent, which is this layer,
        // so the touch is converted to the layer's space before the test.
        if (!_background->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
            close();
        }
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _mask);

    schedule([this](float dt) { UpdateTimeBonus(dt); }, kCountdownInterval, kCountdownSchedule);
    // The schedule first fires after an interval of one second; this call fills the countdown
    // without that wait.
    UpdateTimeBonus(0.0f);
    UpdateViewOrder(kTabs[kQuestTab].name);
    return true;
}

void DailyQuest::UpdateViewOrder(const std::string& tab) {
    // Resets all tabs first and lights the match afterwards, so the previously active tab needs no
    // remembering. The title is placed again after each picture change, as the change moves it.
    for (size_t i = 0; i < kTabs.size(); ++i) {
        _contents[i]->setVisible(false);
        _tabs[i]->loadTextureNormal(kTabs[i].inactiveFrame, engine::ui::TextureResType::PLIST);
        placeTabTitle(_tabs[i]);
    }
    for (size_t i = 0; i < kTabs.size(); ++i) {
        if (tab == kTabs[i].name) {
            _tabs[i]->loadTextureNormal(kTabs[i].activeFrame, engine::ui::TextureResType::PLIST);
            placeTabTitle(_tabs[i]);
            _contents[i]->setVisible(true);
        }
    }
}

Dialog* DailyQuest::getDialog() const {
    // A dialog taken off its parent counts as gone too, even if it was not marked closed.
    return _dialog && !_dialog->isClosed() && _dialog->getParent() ? _dialog.get() : nullptr;
}

void DailyQuest::close() {
    if (_closed) {
        return;
    }
    // Set before `Finish`, so further touches, or a callback that leads back here, cannot run the
    // callback and removal twice. `Finish` has no such guard of its own.
    _closed = true;
    // Holds the screen until the method returns, as the callback or `removeFromParent` may drop
    // the last other reference.
    const engine::RefPtr<DailyQuest> self(this);
    Finish();
    removeFromParent();
}

void DailyQuest::Finish() {
    if (_finishCallBack) {
        const FinishCallBack finish = _finishCallBack;
        finish(this);
    }
}

} // namespace Koboru
