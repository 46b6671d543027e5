/*
 * Builds the bag overlay and carries out what the player does with an item. init() lays out the
 * mask, the panel and the grid, which AddContent() fills once from the user's bag. A tap on a cell
 * leads to openItemDialog(), which picks the yes button's text and state, and that button leads to
 * useItem(), which changes the bag and calls the editor or the feed callback. The mask, the close
 * button and a finished use all end in close(), so the grid is not refreshed after a use.
 */
#include "screens/BagView.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "screens/IItemEditor.h"
#include "ui/BagViewDialog.h"

#include <algorithm>
#include <string>

namespace Koboru {

namespace {

// The item's picture scaled to fit a square box; null when the catalogue names none or an unknown frame.
engine::Sprite* makePicture(const std::string& frameName, float box) {
    if (frameName.empty()) {
        return nullptr;
    }
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        engine::logAt(engine::LogLevel::Warning, "bag: no sprite frame \"%s\"", frameName.c_str());
        return nullptr;
    }
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrame(frame);
    const engine::Size& size = frame->getOriginalSize();
    // The check avoids a division by zero. The smaller ratio keeps the proportions: an 80 by 40
    // picture in a box of 40 is scaled by min(0.5, 1) = 0.5.
    if (size.width > 0.0f && size.height > 0.0f) {
        picture->setScale(std::min(box / size.width, box / size.height));
    }
    return picture;
}

} // namespace

BagView* BagView::create() {
    auto* view = new BagView();
    view->init(bag_panel::kDefaultPanelHeight);
    view->autorelease();
    return view;
}

bool BagView::init(float panelHeight) {
    if (!Layer::init()) {
        return false;
    }
    using namespace bag_panel;
    _mask = Util::GetFullMaskOnlySprite();
    addChild(_mask, kMaskZ);
    // The panel's controls are drawn above the mask and hear a touch first; whatever they leave closes the bag.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing, together with the true returned below, keeps the touch from reaching what lies
    // behind the bag.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        close();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _mask);

    // The callbacks and the editor are reset here, so the opener has to set them after create().
    _feedCallBack = nullptr;
    _finishCallBack = nullptr;
    setItemEditor(nullptr);

    _panel = engine::Scale9Sprite::createWithSpriteFrameName(kPanelImage, kCapInsets);
    if (!_panel) {
        _panel = engine::Scale9Sprite::create(); // an empty box that still sizes and holds the grid
    }
    _panel->setContentSize(engine::Size{kPanelWidth, panelHeight});
    _panel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _panel->setPosition(kPanelPosition);
    addChild(_panel, kPanelZ);

    _scrollView = engine::ui::ScrollView::create();
    _scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _scrollView->setScrollBarEnabled(true);
    _scrollView->setAnchorPoint(engine::Vec2::ZERO);
    _scrollView->setPosition(kScrollPosition);
    _scrollView->setContentSize(engine::Size{kScrollWidth, panelHeight - kScrollMargin});
    _panel->addChild(_scrollView);
    AddContent(_scrollView);

    _closeButton = engine::ui::Button::create(kCloseImage, {}, {}, engine::ui::TextureResType::PLIST);
    _closeButton->setAnchorPoint(engine::Vec2::ZERO);
    _closeButton->setPosition(kCloseX, panelHeight - kCloseDrop);
    _closeButton->addClickEventListener([this](engine::Ref*) { close(); });
    _panel->addChild(_closeButton);
    return true;
}

void BagView::setItemEditor(IItemEditor* editor) {
    _itemEditor = editor;
    // An editor that is also an engine object is kept alive by this reference. For any other
    // editor the cast gives null, and its owner must keep it alive as long as the bag uses it.
    _itemEditorHold = dynamic_cast<engine::Ref*>(editor);
}

void BagView::AddContent(engine::ui::ScrollView* scrollView) {
    using namespace bag_panel;
    const std::vector<Item> items = User::getInstance().getItemList();
    const int n = static_cast<int>(items.size());
    const int m = n / kColumns;
    // Positions count from the bottom, so the first item belongs in the highest row. With 12 items
    // m is 2 and topRow 3: the container is 87.5 * 4 + 12.5 = 362.5 high, item 0 stands at y 275
    // and item 5 one row lower at 187.5.
    const int topRow = std::max(m, kMinTopRow);
    scrollView->setInnerContainerSize(engine::Size{kScrollWidth, kCellPitchY * (topRow + 1) + kGridBottom});
    for (int k = 0; k < n; ++k) {
        const Item& item = items[k];
        const engine::Vec2 position{kGridLeft + kCellPitchX * (k % kColumns),
                                    kGridBottom + kCellPitchY * (topRow - k / kColumns)};
        // The position comes from the index, so an override of getComp() that returns null leaves
        // a gap and the other cells stay in place.
        if (engine::Node* cell = getComp(item.itemId, item.count - item.usedInRoom, position)) {
            scrollView->addChild(cell);
        }
    }
}

engine::Node* BagView::getComp(int itemId, int count, const engine::Vec2& position) {
    using namespace bag_panel;
    engine::ui::Button* cell = engine::ui::Button::create();
    cell->setScale9Enabled(true);
    cell->setCapInsets(kCapInsets);
    cell->loadTextureNormal(kCellImage, engine::ui::TextureResType::PLIST);
    cell->setContentSize(kCellSize);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    cell->setPosition(position);
    cell->setTag(itemId);

    const ItemSetting setting = ItemHelper::getItemSetting(std::to_string(itemId));
    if (engine::Sprite* picture = makePicture(setting.picture, kCellPictureBox)) {
        picture->setPosition(kCellPicturePosition);
        cell->addChild(picture);
    }
    engine::Label* countLabel = Dialog::makeLabel(kCountPrefix + std::to_string(count), kCountFontSize);
    countLabel->setPosition(kCountPosition);
    cell->addChild(countLabel);

    // Only the id is captured; the dialog looks up the setting and the usable count again when the
    // cell is tapped.
    cell->addClickEventListener([this, itemId](engine::Ref*) { openItemDialog(itemId); });
    return cell;
}

void BagView::openItemDialog(int itemId) {
    using namespace bag_panel;
    const ItemSetting setting = ItemHelper::getItemSetting(std::to_string(itemId));
    const int type = setting.item_type;
    const int usable = User::getInstance().getBag().getUseableItem(itemId);

    BagViewDialog* dialog = BagViewDialog::create();
    dialog->setInfo(setting.name);
    if (!setting.picture.empty()) {
        dialog->setFrameName(setting.picture);
    }
    dialog->setNoString(LanguageHelper::getString(kCancelKey));

    // Later rules override earlier ones.
    dialog->setYesString(LanguageHelper::getString(kAddIntoRoomKey));
    // The rules below only ever switch this off, so an item without a usable piece stays disabled
    // whatever its type.
    bool enabled = usable > 0;
    if (type == item_type::kLuckyBag || type == item_type::kQuest || type == item_type::kDesign) {
        dialog->setYesString(LanguageHelper::getString(kUseKey));
        enabled = false;
    }
    if (item_type::isClothes(type)) {
        dialog->setYesString(LanguageHelper::getString(kWearKey));
        enabled = false;
    }
    if (type == item_type::kFood) {
        dialog->setYesString(LanguageHelper::getString(kFeedKey));
        // The callback is looked at when the dialog opens, so setting it later does not enable a
        // dialog already shown.
        if (!_feedCallBack) {
            enabled = false;
        }
    }
    if (!_itemEditor && (type == item_type::kItem || type == item_type::kFurniture || type == item_type::kWallpaper)) {
        enabled = false;
    }
    dialog->setYesButtonEnable(enabled);
    dialog->setYesButtonCallBack([this, itemId, type](Dialog*) { useItem(itemId, type); });

    // Holding a reference lets getItemDialog() still ask the dialog whether it is closed after it
    // has left the scene.
    _itemDialog = dialog;
    addChild(dialog, kDialogZ);
}

void BagView::useItem(int itemId, int typeCode) {
    using namespace bag_panel;
    const engine::RefPtr<BagView> self(this); // a callback below may drop the bag's last other reference
    Bag& bag = User::getInstance().getBag();
    if (_itemEditor) {
        if (typeCode == item_type::kItem || typeCode == item_type::kFurniture) {
            // A piece that cannot be counted as placed is not drawn either, so the room never shows more than
            // the bag holds.
            if (bag.useInRoom(itemId)) {
                const engine::Vec2 at = typeCode == item_type::kItem ? kNewItemPosition : kNewFurniturePosition;
                _itemEditor->addItemLayout(ItemLayout{itemId, at.x, at.y});
                _itemEditor->enableEditorMode(true);
            }
        } else if (typeCode == item_type::kWallpaper) {
            // Unlike the pieces above, wallpaper is set without being counted as placed through
            // the bag.
            _itemEditor->setWallPaparID(itemId);
            _itemEditor->enableEditorMode(true);
        }
    }
    // The removal stands last in the condition, so a piece is taken only when it is food and there
    // is someone to feed. If the removal fails, nothing is saved and no callback runs.
    if (_feedCallBack && typeCode == item_type::kFood && bag.removeItem(itemId, 1)) {
        // Eaten food is gone for good; nothing else saves the bag on this road.
        GameRecord::getInstance().SaveBag();
        // The callback runs from a copy, because it may replace _feedCallBack and so destroy the
        // function being executed.
        const CallBack feed = _feedCallBack;
        feed(this);
    }
    // The bag closes even when nothing could be placed or fed.
    close();
}

BagViewDialog* BagView::getItemDialog() const {
    return _itemDialog && !_itemDialog->isClosed() ? _itemDialog.get() : nullptr;
}

void BagView::close() {
    if (_closed) {
        return;
    }
    // Set before the finish callback runs, so a second close from inside it returns at once.
    _closed = true;
    // The callback or the removal may drop the last other reference; this one keeps the object
    // valid until the function ends.
    const engine::RefPtr<BagView> self(this);
    // The callback comes before the removal, so it can still find the bag in its parent.
    Finish();
    removeFromParent();
}

void BagView::Finish() {
    if (_finishCallBack) {
        // Copied for the same reason as the feed callback: the receiver may set a new one while it
        // runs.
        const CallBack finish = _finishCallBack;
        finish(this);
    }
}

} // namespace Koboru
