// The level scene's heads-up display, its dialogs and the flights to the counter and the bag.

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/PhysicalHelper.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "level/Player.h"
#include "record/User.h"
#include "screens/BagView.h"
#include "services/ADHander.h"
#include "ui/Dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Koboru {

using namespace GameSceneConfig;

// Builds the button shared by the bag, leave and unlimited-jump loaders. With the top-right
// anchor, position is the button's top-right corner, so a wider picture grows to the left. The
// listener drops the sender and owns the moved action, which therefore lives as long as the
// listener does.
engine::ui::Button* GameScene::addHudButton(const char* picture, const engine::Vec2& position,
                                            std::function<void()> action) {
    // The HUD pictures live in the shared sheets; a loose file of that name still serves.
    const bool inSheet = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(picture) != nullptr;
    engine::ui::Button* button = engine::ui::Button::create(
        picture, {}, {}, inSheet ? engine::ui::TextureResType::PLIST : engine::ui::TextureResType::LOCAL);
    button->setAnchorPoint(kTopRightAnchor);
    button->setPosition(position);
    button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    addChild(button, kHudZOrder);
    return button;
}

// Places the coin icon and the counter, then fills the counter from the wallet. A missing coin
// frame costs only the icon. The label must exist before updateMoney runs, because that method
// returns early without one.
void GameScene::LoadMoney() {
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kCoinFrame)) {
        icon->setPosition(kCoinIconPosition);
        addChild(icon, kHudZOrder);
    }
    _moneyLabel = engine::Label::createWithTTF("", kCounterFont, kCounterFontSize);
    _moneyLabel->setAnchorPoint(kTopRightAnchor);
    _moneyLabel->setPosition(kCounterPosition);
    addChild(_moneyLabel, kHudZOrder);
    // The shown amount is kept apart from the wallet, so the counter can lag behind while a coin
    // is still flying.
    _shownMoney = User::getInstance().getMoney();
    updateMoney();
}

void GameScene::LoadBag() {
    _bagButton = addHudButton(kBagPicture, kBagPosition, [this] { OpenBag(); });
}

// Reads _levelKey, so the key has to be set before this step. The comparison is by content, since
// _levelKey is a std::string.
void GameScene::LoadSystem() {
    _leaveButton = addHudButton(kLeavePicture, kLeavePosition, [this] { OpenLeaveDialog(); });
    _leaveButton->setEnabled(_levelKey != kTutorialLevel);
}

void GameScene::LoadUnlimitedJump() {
    _unlimitedJumpButton =
        addHudButton(kUnlimitedJumpPicture, kUnlimitedJumpPosition, [this] { OpenUnlimitedJumpOffer(); });
    _unlimitedJumpButton->setEnabled(_levelKey != kTutorialLevel);
}

// Only formats _shownMoney; it does not read the wallet, so callers set the field first.
void GameScene::updateMoney() {
    if (!_moneyLabel) {
        return;
    }
    // The longest int, -2147483648, takes 11 characters plus the terminator, well within 32.
    char text[32];
    std::snprintf(text, sizeof text, kCounterFormat, _shownMoney);
    _moneyLabel->setString(text);
}

void GameScene::OpenBag() {
    // The plain bag view is used only when no factory is set. A factory that returns null does not
    // fall back to it: the tap is logged and nothing opens.
    const BagViewFactory& factory = getBagViewFactory();
    engine::Node* view = factory ? factory() : BagView::create();
    if (!view) {
        engine::logAt(engine::LogLevel::Warning, "GameScene: no bag view to open");
        return;
    }
    addChild(view, kPopupZOrder);
}

void GameScene::OpenLeaveDialog() {
    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kLeaveText));
    // Only the yes button gets a callback here; leaving goes through Finish, the same exit that
    // calls the finish callback.
    dialog->setYesButtonCallBack([this](Dialog*) { Finish(); });
    addChild(dialog, kPopupZOrder);
}

// Registers the reward first, then shows the dialog. The yes button merely starts the video; the
// jump and the badge are granted from the reward callback, so agreeing alone gives nothing.
void GameScene::OpenUnlimitedJumpOffer() {
    ADHander& ads = ADHander::getInstance();
    ads.SetRewardCallbackFunction([this](engine::Ref*) {
        // The player is looked up when the reward arrives, not when the dialog opens.
        if (_player) {
            _player->setUnlimitedJump(true);
        }
        ActiveUnlimitedJumpAnimation();
    });
    // Replaces whatever cancel handler was set before with an empty one, as a cancelled video
    // changes nothing here.
    ads.SetCancelCallbackFunction({});

    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kUnlimitedJumpText));
    dialog->setYesButtonCallBack([](Dialog*) { ADHander::getInstance().FireRewardAD(kVideoPlacement); });
    // Readiness is checked once, on opening. If no video is ready, the dialog still appears, with
    // its yes button disabled and showing the loading text.
    if (!ads.CheckRewardADReady(kVideoPlacement)) {
        dialog->setYesButtonEnable(false);
        dialog->setYesString(LanguageHelper::getString(kLoadingVideoText));
    }
    addChild(dialog, kPopupZOrder);
}

void GameScene::UnlimitedJumpIconAnimation() {
    if (!_unlimitedJumpButton) {
        return;
    }
    // Only y is negated, which undoes the lift because kAttentionLift.x is 0. Each bounce thus
    // ends where it began: 5 up, 5 down.
    const engine::Vec2 down{kAttentionLift.x, -kAttentionLift.y};
    // One round lasts 0.3 + 0.3 + 0.2 = 0.8 seconds, so 12 rounds take about 9.6 seconds.
    _unlimitedJumpButton->runAction(engine::Repeat::create(
        engine::Sequence::create(
            engine::EaseBounceOut::create(engine::MoveBy::create(kAttentionMoveSeconds, kAttentionLift)),
            engine::EaseBounceOut::create(engine::MoveBy::create(kAttentionMoveSeconds, down)),
            engine::DelayTime::create(kAttentionWaitSeconds)),
        kAttentionBounces));
}

void GameScene::ActiveUnlimitedJumpAnimation() {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = kBadgeFirstFrame; i <= kBadgeLastFrame; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kBadgeFramePattern, i);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    engine::Sprite* badge =
        frames.empty() ? engine::Sprite::create() : engine::Sprite::createWithSpriteFrame(frames[0]);
    badge->setPosition(kBadgePosition);
    addChild(badge, kBadgeZOrder);
    if (!frames.empty()) {
        badge->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kBadgeFrameSeconds))));
    }
}

void GameScene::flyPicture(engine::Sprite* sprite, const engine::Vec2& from, const engine::BezierConfig& path,
                           std::function<void()> landed) {
    sprite->setPosition(from);
    // The flight's z-order is below the HUD's, so the picture passes under the counter and
    // buttons.
    addChild(sprite, kFlightZOrder);
    sprite->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::BezierTo::create(kFlightSeconds, path), kFlightEaseRate),
        landed ? engine::CallFunc::create(std::move(landed)) : nullptr, engine::RemoveSelf::create()));
}

// The amount is ignored because the wallet already includes it; landing copies the balance. If two
// coins worth 5 are credited to a wallet of 10 before either lands, the first landing shows 20 and
// the second changes nothing.
void GameScene::AddMoney(const engine::Vec2& position, int kbid, int /*amount*/) {
    const std::string picture = PhysicalHelper::getPhysicalSetting(kbid).picture;
    engine::Sprite* coin = picture.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(picture);
    if (!coin) {
        // No picture to fly: the counter still catches up with the wallet.
        UpdateMoneyFromGameRecord();
        return;
    }
    // The braces take the end point first, then the two control points. The end equals
    // kCoinIconPosition, so move both together.
    flyPicture(coin, position, {kCoinFlightEnd, kCoinFlightControl1, kCoinFlightControl2},
               [this] { UpdateMoneyFromGameRecord(); });
}

void GameScene::AddItem(int itemId) {
    const std::string picture = ItemHelper::getItemSetting(std::to_string(itemId)).picture;
    engine::Sprite* item = picture.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(picture);
    if (!item) {
        return;
    }
    const engine::Size size = item->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) {
        // The smaller ratio keeps the proportions and fits both sides: 80 x 50 gives min(0.5, 0.8)
        // = 0.5, hence 40 x 25. Smaller pictures are enlarged the same way. The check above
        // prevents a division by zero.
        item->setScale(std::min(kItemFlightBox / size.width, kItemFlightBox / size.height));
    }
    flyPicture(item, kItemFlightStart, {kItemFlightEnd, kItemFlightControl1, kItemFlightControl2}, {});
}

} // namespace Koboru
