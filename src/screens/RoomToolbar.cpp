// The home room's toolbar, its icons and what each opens, and the hide button.

#include "screens/Room.h"

#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "screens/BagView.h"
#include "screens/CollectionView.h"
#include "screens/DressRoom.h"
#include "screens/InterstellarDressRoom.h"
#include "screens/RoomEditor.h"
#include "screens/SlidingPanel.h"
#include "ui/Dialog.h"

namespace Koboru {

using namespace room_layout;

namespace {

// The talks the icons answer with while their screen is still locked.
constexpr const char* kDefaultKey = "default";
// With kDefaultKey this is the same talk that room_energy's kNoTimeTalk and kNoTimeStep give a
// rocket trip without network time; changing one pair alone makes the two answers differ.
constexpr const char* kNoTimeStep = "4";
constexpr const char* kBegin8Key = "begin8";
constexpr const char* kBegin9Key = "begin9";
// Each step is passed with its own key: "1" and "2" go with begin8, "5" with begin9.
constexpr const char* kCollectionLockedStep = "1";
constexpr const char* kMallLockedStep = "2";
constexpr const char* kDailyQuestLockedStep = "5";

// The zero anchor makes later positions mean the button's lower left corner. Without `pressed` the
// pressed picture's name is left empty.
engine::ui::Button* makeButton(const char* picture, const char* pressed = nullptr) {
    engine::ui::Button* button =
        engine::ui::Button::create(picture, pressed ? pressed : "", {}, engine::ui::TextureResType::PLIST);
    button->setAnchorPoint(engine::Vec2::ZERO);
    return button;
}

} // namespace

void Room::AddToolBar() {
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName(kToolbarImage);
    // If the frame is missing, an empty sprite still gives the toggle, the rocket and the icon
    // list a parent.
    _toolbar = panel ? panel : engine::Sprite::create();
    _toolbar->setAnchorPoint(engine::Vec2::ZERO);
    _toolbar->setPosition(kToolbarOpen);
    _uiNode->addChild(_toolbar);

    _toggle = SlidingPanel::CreateToggle(kTogglePosition);
    _toggle->addClickEventListener(
        [this](engine::Ref*) { SlidingPanel::Toggle(_toolbar, _toggle, kToolbarOpen, kToolbarClosedX); });
    // As a child of the panel the toggle travels with it, and so stays attached when the panel
    // slides.
    _toolbar->addChild(_toggle);

    _rocket = AddRocketIcon();
    _toolbar->addChild(_rocket);

    _iconList = engine::ui::ScrollView::create();
    _iconList->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    _iconList->setScrollBarEnabled(false);
    _iconList->setAnchorPoint(engine::Vec2::ZERO);
    _iconList->setPosition(kIconListPosition);
    _iconList->setContentSize(kIconListSize);
    _toolbar->addChild(_iconList);

    // The order here is the order on screen: LayOutIcons fills the grid row by row, left column
    // first, so the camera, as the seventh, stands alone in the fourth row.
    _icons = {AddEditFurnishIcon(), AddBagIcon(),        AddDressRoomIcon(), AddDailyQuestIcon(),
              AddShopIcon(),        AddCollectionIcon(), AddCameraIcon()};
    LayOutIcons();
}

// Both places the icons and adds them to the list, so it must run once for a set of icons. Below
// kScrollingIconCount the grid keeps its fixed size and the scroll bar stays off, as AddToolBar
// left it.
void Room::LayOutIcons() {
    const int n = static_cast<int>(_icons.size());
    engine::Size grid = kIconGridSize;
    if (n >= kScrollingIconCount) {
        // Adding 1 before halving rounds an odd count up to a full row: seven icons give (7 + 1) /
        // 2 = 4 rows. The last row needs no gap after it, hence the single kIconGap taken off.
        grid.height = static_cast<float>((n + 1) / 2) * kIconPitch - kIconGap;
        _iconList->setScrollBarEnabled(true);
    }
    _iconList->setInnerContainerSize(grid);
    for (int i = 0; i < n; ++i) {
        // The origin is at the bottom, so rows are counted down from the grid's height. Icon 5
        // goes to the right column (5 % 2 is 1), two pitches down (5 / 2 is 2).
        _icons[i]->setPosition(i % 2 == 0 ? kIconLeftX : kIconRightX,
                               grid.height - kIconPitch * static_cast<float>(i / 2) - kIconTopDrop);
        _iconList->addChild(_icons[i]);
    }
}

// The handler is a member function pointer bound to this room. The button comes back without a
// parent, so the caller has to place and add it.
engine::ui::Button* Room::AddIcon(const char* picture, void (Room::*action)()) {
    engine::ui::Button* button = makeButton(picture);
    button->addClickEventListener([this, action](engine::Ref*) { (this->*action)(); });
    return button;
}

engine::ui::Button* Room::AddRocketIcon() {
    engine::ui::Button* button = AddIcon(kRocketImage, &Room::OnRocket);
    button->setPosition(kRocketPosition);
    return button;
}

engine::ui::Button* Room::AddEditFurnishIcon() {
    return AddIcon(kFurnishImage, &Room::OnFurnish);
}

engine::ui::Button* Room::AddBagIcon() {
    return AddIcon(kBagImage, &Room::OnBag);
}

engine::ui::Button* Room::AddDressRoomIcon() {
    return AddIcon(kClothesImage, &Room::OnDressRoom);
}

engine::ui::Button* Room::AddDailyQuestIcon() {
    return AddIcon(kDailyQuestImage, &Room::OnDailyQuest);
}

engine::ui::Button* Room::AddShopIcon() {
    return AddIcon(kShopImage, &Room::OnShop);
}

engine::ui::Button* Room::AddCollectionIcon() {
    return AddIcon(kCollectionImage, &Room::OnCollection);
}

engine::ui::Button* Room::AddCameraIcon() {
    return AddIcon(kCameraImage, &Room::OnCamera);
}

engine::ui::Button* Room::AddHideAllIcon() {
    _hideButton = makeButton(kHideImage, kHideImage);
    _hideButton->setAnchorPoint(kHideAnchor);
    _hideButton->setPosition(kHidePosition);
    _hideButton->addClickEventListener([this](engine::Ref*) { HideAll(); });
    // It hangs on the UI node and not on the toolbar, so closing the toolbar leaves it in place.
    _uiNode->addChild(_hideButton);
    return _hideButton;
}

// The hide button goes away with the rest of the UI, so a transparent sprite over the screen waits
// for the next touch to bring everything back.
void Room::HideAll() {
    // A second catcher would overwrite the pointer to the first, which could then no longer be
    // removed through it.
    if (_hideCatcher) {
        return;
    }
    SetUINodeVisible(false);
    _hideCatcher = Util::GetFullMaskOnlySprite();
    _hideCatcher->setOpacity(0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        SetUINodeVisible(true);
        engine::Sprite* catcher = _hideCatcher;
        // Clearing the member lets HideAll work again; the local copy is still needed for the
        // removal.
        _hideCatcher = nullptr;
        catcher->removeFromParent();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _hideCatcher);
    addChild(_hideCatcher, kScreenZ);
}

void Room::OnRocket() {
    // This only checks that a cell is there; opening the map costs nothing here. The cell is taken
    // in StartRocketTrip.
    if (*_battery < 1) {
        Dialog* dialog = Dialog::create();
        dialog->setInfo(LanguageHelper::getString(kEnergyEmptyKey));
        addChild(dialog, kScreenZ);
        return;
    }
    OpenStarMap();
}

void Room::OnFurnish() {
    _editor->enableEditorMode(true);
}

void Room::OnBag() {
    BagView* bag = BagView::create();
    bag->setItemEditor(_editor);
    bag->setFeedCallBack([this](BagView* view) { FeedPlayer(view); });
    addChild(bag, kScreenZ);
}

void Room::OnDressRoom() {
    DressRoom* room = DressRoom::create();
    room->setFinishCallBack([this](DressRoom*) {
        // The clothes may have changed, so the room's cat gets its skin set again; a tutorial step
        // may also have become due.
        SkeletonOperation::getInstance().SetCurrentSkin(_cat);
        UpdateBeginnerDialog();
    });
    addChild(room, kScreenZ);
}

void Room::OnDailyQuest() {
    // The clock is tested before the unlock, so without network time even a locked quest screen
    // answers with the no-time talk.
    if (!HasNetworkTime()) {
        ShowTalk(this, kDefaultKey, kNoTimeStep, kScreenZ);
    } else if (GameRecord::getInstance().GetSystemItemCount(kDailyQuestUnlocked) == 0) {
        ShowTalk(this, kBegin9Key, kDailyQuestLockedStep, kScreenZ);
    } else {
        OpenDailyQuest(!GameRecord::getInstance().dailyBonusIsGet);
    }
}

void Room::OnShop() {
    if (GameRecord::getInstance().GetSystemItemCount(kMallUnlocked) == 0) {
        ShowTalk(this, kBegin8Key, kMallLockedStep, kScreenZ);
        return;
    }
    InterstellarDressRoom* mall = InterstellarDressRoom::create();
    mall->setFinishCallBack([this](DressRoom*) {
        SkeletonOperation::getInstance().SetCurrentSkin(_cat);
        UpdateMoney();
    });
    addChild(mall, kScreenZ);
}

void Room::OnCollection() {
    // UpdateBeginnerDialog reads this same counter, so the collection opens at the point where the
    // later tutorial steps become possible.
    if (GameRecord::getInstance().GetSystemItemCount(kCollectionQuest) == 0) {
        ShowTalk(this, kBegin8Key, kCollectionLockedStep, kScreenZ);
        return;
    }
    CollectionView* book = CollectionView::create();
    book->setFinishCallBack([this](CollectionView*) { UpdateBeginnerDialog(); });
    addChild(book, kScreenZ);
}

void Room::OnCamera() {
    TakePhoto();
}

} // namespace Koboru
