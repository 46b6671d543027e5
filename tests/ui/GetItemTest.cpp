/*
 * Checks a full-screen popup that shows pictures or an effect over a mask and goes away on a
 * touch. addPopup hangs a counting callback on each popup and puts it in the scene; a tap then
 * runs the callback first and removes the popup afterwards. The mask is the first child, and each
 * setter that finds its asset appends one more, so the tests read the contents by child index.
 */
#include "ui/GetItem.h"

#include "engine/render/Image.h"
#include "engine/sprites/ParticleSystem.h"
#include "engine/sprites/Sprite.h"
#include "tests/ui/UiTestSupport.h"

namespace {

class GetItemTest : public ui_test::UiTest {
protected:
    // The scene holds the popup once it is added; a test that reads it after the closing touch
    // needs a RefPtr of its own.
    GetItem* addPopup() {
        GetItem* popup = GetItem::create();
        popup->setFinishCallBack([this](GetItem* finished) {
            ++finishes;
            // Taken during the callback, as the parent is gone afterwards.
            parentAtFinish = finished->getParent();
        });
        scene->addChild(popup, 10);
        return popup;
    }
    int finishes = 0;
    engine::Node* parentAtFinish = nullptr;
};

TEST_F(GetItemTest, APlainPopupIsTheMaskAloneAndTheFirstTouchClosesIt) {
    addBackstop();
    GetItem* popup = addPopup();
    engine::RefPtr<GetItem> held(popup);
    ASSERT_EQ(popup->getChildrenCount(), 1u);
    engine::Sprite* mask = popup->getMask();
    EXPECT_EQ(popup->getChildren()[0], mask);
    EXPECT_EQ(mask->getBoundingBox(), (engine::Rect{0, 0, 640, 360}));
    EXPECT_EQ(mask->getOpacity(), 200);

    tap(10, 10);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(parentAtFinish, scene); // the callback runs before the removal
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(backstopTouches.empty()); // the closing touch is taken

    tap(10, 10);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(backstopTouches.size(), 1u);
}

TEST_F(GetItemTest, SettersAddCentredPicturesAndEffectsAndSkipMissingOnes) {
    ui_test::addFrame("item-22002.png", 40, 30);
    writePng("images/photo.png", 16, 8);
    writeAsset("particle_system/award2.plist",
               R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
               R"(<key>maxParticles</key><integer>8</integer><key>duration</key><real>0.5</real>)"
               R"(</dict></plist>)");
    engine::RefPtr<GetItem> popup(addPopup());
    popup->setSpriteFrameName("item-22002.png");
    popup->setSpriteFile("images/photo.png");
    popup->addAwardEffect();
    popup->setSpriteFrameName("no-such-frame.png");
    popup->setSpriteFile("images/missing.png");
    // The mask, the frame picture, the file picture and the effect; the two missing names added
    // nothing.
    ASSERT_EQ(popup->getChildrenCount(), 4u);

    const auto& children = popup->getChildren();
    auto* frameSprite = dynamic_cast<engine::Sprite*>(children[1]);
    ASSERT_NE(frameSprite, nullptr);
    EXPECT_EQ(frameSprite->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("item-22002.png"));
    auto* fileSprite = dynamic_cast<engine::Sprite*>(children[2]);
    ASSERT_NE(fileSprite, nullptr);
    EXPECT_EQ(fileSprite->getContentSize(), (engine::Size{16, 8}));
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(children[3]), nullptr);
    // Starts past the mask, which covers the screen; the rest sit at the middle of 640 x 360.
    for (size_t i = 1; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->getPosition(), (engine::Vec2{320, 180}));
    }
    engine::testing::advanceFrames(2);

    // Still closes on the first touch, whatever it shows.
    tap(320, 180);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(GetItemTest, AMissingEffectAddsNothing) {
    GetItem* popup = addPopup();
    // This test writes no particle file, so the mask remains the lone child.
    popup->addAwardEffect();
    EXPECT_EQ(popup->getChildrenCount(), 1u);
}

TEST_F(GetItemTest, ACallbackMayOpenTheNextPopupWhichWaitsForItsOwnTouch) {
    engine::RefPtr<GetItem> first(addPopup());
    engine::RefPtr<GetItem> second;
    // Replaces the counting callback on the first popup, so finishes counts the second alone: 0
    // after the opening tap, 1 after the next.
    first->setFinishCallBack([&](GetItem*) { second = addPopup(); });
    tap(100, 100);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_EQ(finishes, 0);
    tap(100, 100);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(second->getParent(), nullptr);
}

} // namespace
