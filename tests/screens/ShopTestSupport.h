#pragma once

#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/services/ManualRewardedVideo.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "screens/ShopOffer.h"
#include "services/ADHander.h"
#include "services/LogHander.h"
#include "story/StoryHelper.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Dialog.h"

#include <memory>
#include <string>
#include <vector>

namespace shop_test {

constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "buy": "Buy!", "sell": "Sell!", "craft": "Craft!", "cancel": "Cancel!",
    "sellout": "Gone!", "can_not_buy_item": "Too poor!", "refresh_shop_info": "Refresh?",
    "loading_video": "Loading!", "craft_info": "Needs:"
})";

// Shop, sell and workshop screens on the running scene with a fresh record, the manual video double and the level
// scene's seed set by the test; the pictures of the catalogue the test loads are plain frames.
class ShopTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        video = engine::services::ManualRewardedVideo::install();
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        for (const char* frame : {"X.png", "shop-bg.png", "workshop-bg.png", "coin-g-1.png", "shop-update.png",
                                  "shop-sell.png", "shop-back.png", "bag.png"}) {
            ui_test::addFrame(frame, 40, 40);
        }
        ui_test::addFrame("shop-price-tag.png", 80, 35);
        ui_test::addFrame("wide.png", 160, 40);
        setSeed(1);
    }
    void TearDown() override {
        Koboru::GameScene::destroyInstance();
        Koboru::ADHander::destroyInstance();
        Koboru::LogHander::destroyInstance();
        video.reset();
        _store.reset();
        UiTest::TearDown();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    static Koboru::User& user() { return Koboru::User::getInstance(); }
    static void own(int itemId, int count, int usedInRoom = 0) { record().bag[itemId] = {itemId, count, usedInRoom}; }
    static Koboru::GameScene* level() { return Koboru::GameScene::getInstance(); }
    static void setSeed(int seed) { level()->setSeed(seed); }
    // The record as the store holds it: what a player who quits now finds at the next start.
    static Koboru::GameRecord& reloaded() {
        Koboru::GameRecord::destroyInstance();
        return Koboru::GameRecord::getInstance();
    }

    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2{size.width / 2, size.height / 2});
    }
    static void tapOn(const engine::Node* node) {
        const engine::Vec2 point = middleOf(node);
        tap(point.x, point.y);
    }
    // The offer cells of a content node, in layout order.
    static std::vector<engine::ui::Button*> cellsOf(const engine::Node* content) {
        std::vector<engine::ui::Button*> cells;
        for (engine::Node* child : content->getChildren()) {
            if (auto* cell = dynamic_cast<engine::ui::Button*>(child)) {
                cells.push_back(cell);
            }
        }
        return cells;
    }
    static std::string tagText(engine::Node* cell) {
        engine::Label* label = Koboru::shop_offer::TagTextOf(cell);
        return label ? label->getString() : "(none)";
    }
    // The plain dialog on `owner` opened last (the cannot-buy or refresh question), if one is open.
    template <typename T = Dialog> static T* openDialog(const engine::Node* owner) {
        T* found = nullptr;
        for (engine::Node* child : owner->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child); dialog && !dialog->isClosed()) {
                found = dialog;
            }
        }
        return found;
    }
    static std::string infoOf(const Dialog* dialog) {
        return dialog && dialog->getInfoLabel() ? dialog->getInfoLabel()->getString() : "(no dialog)";
    }

    std::shared_ptr<engine::services::ManualRewardedVideo> video;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace shop_test
