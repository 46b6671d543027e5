#pragma once

#include "screens/DressRoom.h"
#include "screens/DressRoomConstants.h"

#include "../level/CatSkeletonFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "services/ADHander.h"
#include "services/LogHander.h"
#include "tests/ui/UiTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace dress_room_test {

constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "buy": "Buy!", "cancel": "Cancel!", "try_dress": "Try!", "craft_info": "Needs:",
    "owned": "Mine", "import_from_1": "Visit ", "import_from_2": " first", "japandesu": "Sakura",
    "can_not_buy_item": "Too poor", "money_plus": "Get %d coins?", "money_plus_no_video": "No more videos",
    "loading_video": "Loading"
})";

// The cat fixture's clothes under ids of the featured list where a test needs a piece in both maps: the three
// defaults, a crown and a bow of the tapir mall (both featured), sandals the mall lists without a price, a
// japandesu hat (featured) and a berry to pay with.
constexpr int kCrownHat = 30120;   // tapir mall, featured NO.4, costs two berries and 500 coins
constexpr int kBowNeck = 30121;    // tapir mall, featured NO.5, costs 300 coins
constexpr int kFreeSandal = 30149; // tapir mall, no material_mall
constexpr int kFoxHat = 30140;     // japandesu mall, featured NO.2
constexpr int kBerry = 1001;

constexpr const char* kCatalogue = R"({
 "1001": { "name": "Berry", "type": "item", "picture": "berry.png" },
 "30000": { "name": "Cap", "type": "clothes-hat", "picture": "hat-cap.png", "region": "tapir" },
 "30001": { "name": "Boots", "type": "clothes-foot", "picture": "boot.png", "region": "tapir" },
 "30002": { "name": "Scarf", "type": "clothes-neck", "picture": "scarf.png", "region": "tapir" },
 "30120": { "name": "Crown", "type": "clothes-hat", "picture": "hat-crown.png", "region": "tapir",
            "material_mall": "I:1001:2,M:0:500", "sell_location": "mall" },
 "30121": { "name": "Bow", "type": "clothes-neck", "picture": "bow.png", "region": "tapir",
            "material_mall": "M:0:300", "sell_location": "mall" },
 "30149": { "name": "Sandals", "type": "clothes-foot", "picture": "sandal.png", "region": "tapir",
            "sell_location": "mall" },
 "30140": { "name": "Fox", "type": "clothes-hat", "picture": "hat-crown.png", "region": "japandesu",
            "material_mall": "M:0:100", "sell_location": "mall" }
})";

// A dressing room on the running scene over the null renderer, with the cat fixture's skeleton, the frames the
// rooms name, a fresh record and the manual video double.
class DressRoomTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Koboru::SkeletonOperation::destroyInstance();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        video = engine::services::ManualRewardedVideo::install();
        writeAsset(Koboru::CatSkeleton::kJsonFile, std::string(cat_skeleton_test::kSkeleton));
        writeAsset(Koboru::CatSkeleton::kAtlasFile, std::string(cat_skeleton_test::kAtlas));
        engine::SkeletonNode::setTextureLoader([](const std::string&) { return nullptr; });
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(ItemHelper::LoadFromString(kCatalogue));
        using namespace dress_room;
        for (const char* frame :
             {kWornCellImage, kOwnedImage, kRankBadge, kLeaveImage, kPlusImage, kCoinBarImage, "hat-cap.png",
              "boot.png", "scarf.png", "hat-crown.png", "bow.png", "sandal.png", "berry.png"}) {
            ui_test::addFrame(frame, 40, 40);
        }
        for (const char* frame : {kRedTab, kBlueTab, kYellowTab, kOrangeTab}) {
            ui_test::addFrame(frame, 50, 48);
        }
        for (const char* frame : {kHatIcon, kNeckIcon, kFootIcon, kTopIcon}) {
            ui_test::addFrame(frame, 30, 30);
        }
        for (const char* frame : {kRoomBackground, kMallBackground}) {
            ui_test::addFrame(frame, 640, 360);
        }
        ui_test::addFrame(kRoomCatwalk, 240, 60);
        ui_test::addFrame(kMallCabin, 240, 300);
    }
    void TearDown() override {
        room.reset();
        Koboru::ADHander::destroyInstance();
        Koboru::SkeletonOperation::destroyInstance();
        Koboru::LogHander::destroyInstance();
        engine::SkeletonNode::setTextureLoader({});
        _store.reset();
        UiTest::TearDown();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    static void own(int itemId, int count, int usedInRoom = 0) { record().bag[itemId] = {itemId, count, usedInRoom}; }
    // Drops the record in memory, so the next use reads what the store holds.
    static void reloadRecord() { Koboru::GameRecord::destroyInstance(); }

    template <typename Room> Room* show(Room* made) {
        room = made;
        room->setFinishCallBack([this](Koboru::DressRoom* r) { finished.push_back(r); });
        scene->addChild(room, 4);
        engine::testing::advanceFrames(1);
        return made;
    }

    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2});
    }
    static void tapOn(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 point = middleOf(node);
        tap(point.x, point.y);
    }
    // The tab button of a category: the panel's child under it.
    engine::ui::Button* tabOf(const std::string& category) const {
        for (engine::Node* child : room->getPanel(category)->getChildren()) {
            if (child->getLocalZOrder() == dress_room::kTabZ) {
                return dynamic_cast<engine::ui::Button*>(child);
            }
        }
        return nullptr;
    }
    // Item ids of a category's grid, in the order of their cells.
    std::vector<int> idsIn(const std::string& category) const {
        std::vector<int> ids;
        for (engine::Node* cell : room->getScrollView(category)->getChildren()) {
            ids.push_back(cell->getTag());
        }
        return ids;
    }
    // Name of the attachment the cat shows on a slot.
    std::string catShows(const char* slot) const { return cat_skeleton_test::shownOn(room->getSkeleton(), slot); }

    std::shared_ptr<engine::services::ManualRewardedVideo> video;
    engine::RefPtr<Koboru::DressRoom> room;
    std::vector<Koboru::DressRoom*> finished;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace dress_room_test
