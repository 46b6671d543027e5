/*
 * Draws the item ids of an offer and builds the cells, coin label, top buttons and dialogs that
 * present it. A draw seeds the shared generator and picks ids by remainder, so the same list and
 * seed repeat the same offer. A cell carries its state in its own tag and holds a named plate with
 * a named text label, which the lookup functions find again by those names. The refresh dialog
 * registers its reward callback before its yes button can start a video, and a liveness token
 * decides whether that callback still has an effect.
 */
#include "screens/ShopOffer.h"

#include "data/ItemSetting.h"
#include "data/LanguageHelper.h"
#include "engine/base/Random.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "record/User.h"
#include "screens/ShopConstants.h"
#include "services/ADHander.h"
#include "ui/Dialog.h"

#include <algorithm>
#include <cstdio>

namespace Koboru::shop_offer {

using namespace shop_view;

namespace {

// MakeCell sets these names and TagPlateOf and TagTextOf search by them, so a cell needs no extra
// pointers to its parts.
constexpr const char* kTagPlateName = "tag-plate";
constexpr const char* kTagTextName = "tag-text";

// Makes both the price and the sold-out mark, so the label that replaces a price has the same name
// and TagTextOf still finds it.
engine::Label* makeTagText(const std::string& text, float fontSize) {
    engine::Label* label = Dialog::makeLabel(text, fontSize);
    label->setWidth(kPriceTextWidth);
    label->setPosition(kPriceTextPosition);
    label->setName(kTagTextName);
    return label;
}

} // namespace

std::vector<int> DrawShopOffer(const std::vector<int>& list, int seed) {
    std::vector<int> offer;
    // Ten is a minimum for the list, not just the number of draws: a list of 9 ids gives an empty
    // offer. The check also keeps the remainder below from dividing by zero.
    if (list.size() < static_cast<size_t>(kOfferSize)) {
        return offer;
    }
    engine::Random& random = engine::Random::shared();
    random.seed(seed);
    for (int i = 0; i < kOfferSize; ++i) {
        // The remainder keeps the index inside the list: with 12 ids, a value of 25 picks index 1.
        offer.push_back(list[static_cast<size_t>(random.next()) % list.size()]);
    }
    return offer;
}

std::vector<int> DrawCraftOffer(const std::vector<int>& candidates, int seed) {
    std::vector<int> offer;
    engine::Random& random = engine::Random::shared();
    random.seed(seed);
    // Four candidates get four draws; with none the loop is skipped, so the remainder never
    // divides by zero.
    const size_t draws = std::min(candidates.size(), static_cast<size_t>(kOfferSize));
    for (size_t i = 0; i < draws; ++i) {
        const int id = candidates[static_cast<size_t>(random.next()) % candidates.size()];
        // A repeat uses up its draw and is not replaced: the draws 7, 3, 7, 5 leave the offer 7,
        // 3, 5.
        if (std::find(offer.begin(), offer.end(), id) == offer.end()) {
            offer.push_back(id);
        }
    }
    return offer;
}

engine::Vec2 CellPosition(int k) {
    const int column = k % kColumns;
    // Cell 7 falls in column 2 of the second row: x = 48 + 116 * 2 = 280, y = 36.5.
    return {kCellLeft + kCellPitchX * static_cast<float>(column), k / kColumns == 0 ? kRow0Y : kRow1Y};
}

engine::ui::Button* MakeCell(const ItemSetting& item, const std::string& tagText, const engine::Vec2& position) {
    engine::ui::Button* cell = engine::ui::Button::create();
    cell->setScale9Enabled(true);
    cell->setContentSize(kCellSize);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    cell->setPosition(position);
    cell->setTag(kCellOpen);

    if (!item.picture.empty()) {
        engine::Sprite* picture = engine::Sprite::create();
        Dialog::showFitted(picture, item.picture, engine::Size{kPictureBox, kPictureBox});
        picture->setPosition(kPicturePosition);
        cell->addChild(picture);
    }

    engine::Sprite* tagPlate = engine::Sprite::createWithSpriteFrameName(kPriceTagFrame);
    if (!tagPlate) {
        tagPlate = engine::Sprite::create(); // an empty plate still holds the text
    }
    tagPlate->setPosition(kPriceTagPosition);
    tagPlate->setName(kTagPlateName);
    tagPlate->addChild(makeTagText(tagText, kPriceFontSize));
    cell->addChild(tagPlate);
    return cell;
}

// Null passes through, so the result can go straight into TagTextOf's lookup or addSoldOutLabel,
// which both accept a missing plate.
engine::Node* TagPlateOf(engine::Node* cell) {
    return cell ? cell->getChildByName(kTagPlateName) : nullptr;
}

engine::Label* TagTextOf(engine::Node* cell) {
    engine::Node* plate = TagPlateOf(cell);
    return plate ? plate->getChildByName<engine::Label*>(kTagTextName) : nullptr;
}

void addSoldOutLabel(engine::Node* tagPlate) {
    if (!tagPlate) {
        return;
    }
    // The old text has to go first, since the new label takes the same position and the same name.
    tagPlate->removeAllChildren();
    tagPlate->addChild(makeTagText(LanguageHelper::getString(kSoldOutKey), kSoldOutFontSize));
}

void ShowMoney(engine::Label* label) {
    if (!label) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, kCoinFormat, User::getInstance().getMoney());
    label->setString(text);
}

engine::Label* AddCoinLabel(engine::Node* owner, int zOrder) {
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kCoinFrame)) {
        icon->setPosition(kCoinIconPosition);
        owner->addChild(icon, zOrder);
    }
    engine::Label* label = engine::Label::createWithTTF("", kFontFile, kCoinFontSize);
    label->setAnchorPoint(kTopRightAnchor);
    label->setPosition(kCoinLabelPosition);
    owner->addChild(label, zOrder);
    ShowMoney(label);
    return label;
}

engine::ui::Button* MakeTopButton(const char* frame, float x, std::function<void()> action) {
    engine::ui::Button* button = engine::ui::Button::create(frame, {}, {}, engine::ui::TextureResType::PLIST);
    button->setAnchorPoint(engine::Vec2::ZERO);
    button->setPosition(x, kButtonY);
    button->addClickEventListener([action = std::move(action)](engine::Ref*) { action(); });
    return button;
}

void OpenRefreshDialog(engine::Node* owner, std::weak_ptr<void> alive, std::function<void()> onReward) {
    ADHander& ads = ADHander::getInstance();
    // The handler keeps its callbacks until another screen sets its own, possibly after this screen is gone.
    ads.SetRewardCallbackFunction([alive = std::move(alive), onReward = std::move(onReward)](engine::Ref*) {
        // onReward may hold its screen as a bare pointer, as the shop's does, so the token is
        // tested before the call.
        if (!alive.expired() && onReward) {
            onReward();
        }
    });
    // An empty function replaces the cancel callback set before, so cancelling this video does not
    // run another screen's handler.
    ads.SetCancelCallbackFunction({});

    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kRefreshInfoKey));
    dialog->setYesButtonCallBack([](Dialog*) { ADHander::getInstance().FireRewardAD(kRefreshPlacement); });
    // Readiness is checked once, as the dialog opens; a video that becomes ready later needs the
    // dialog to be opened again.
    if (!ads.CheckRewardADReady(kRefreshPlacement)) {
        dialog->setYesButtonEnable(false);
        dialog->setYesString(LanguageHelper::getString(kLoadingVideoKey));
    }
    owner->addChild(dialog, kPopupZ);
}

void OpenCannotBuyDialog(engine::Node* owner) {
    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kCannotBuyKey));
    owner->addChild(dialog, kPopupZ);
}

} // namespace Koboru::shop_offer
