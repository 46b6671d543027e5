#include "ActionFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <vector>

namespace engine::actiontest {
namespace {

// A sprite showing its own picture, and three frames of a sheet: a lasts 1 unit, b 2 units, c 1 unit.
class AnimateTest : public ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        Texture2D* texture = Texture2D::create();
        const std::vector<uint8_t> rgba(64 * 16 * 4, 255);
        texture->initWithData(rgba.data(), 64, 16, false, 1.0f);
        own = SpriteFrame::createWithTexture(texture, Rect{48, 0, 16, 16});
        a = SpriteFrame::createWithTexture(texture, Rect{0, 0, 16, 16});
        b = SpriteFrame::createWithTexture(texture, Rect{16, 0, 16, 16});
        c = SpriteFrame::createWithTexture(texture, Rect{32, 0, 16, 16});
        sprite = Sprite::createWithSpriteFrame(own.get());
        scene->addChild(sprite);
    }
    void TearDown() override {
        AnimationCache::destroyInstance();
        own.reset();
        a.reset();
        b.reset();
        c.reset();
        ActionFixture::TearDown();
    }

    // 0.1 s per unit: a from 0 to 0.1 s, b to 0.3 s, c to 0.4 s.
    Animation* abc(unsigned int loops = 1, bool restore = false) const {
        Animation* animation = Animation::create();
        animation->addSpriteFrame(a);
        animation->addSpriteFrame(b, 2.0f);
        animation->addSpriteFrame(c);
        animation->setDelayPerUnit(0.1f);
        animation->setLoops(loops);
        animation->setRestoreOriginalFrame(restore);
        return animation;
    }

    // Runs the action and records the frame shown at its start, then half a step later and after every further
    // step of dt, so that no sample falls on a frame boundary.
    std::vector<SpriteFrame*> play(Action* action, int steps, float dt = 0.05f) {
        sprite->runAction(action);
        std::vector<SpriteFrame*> shown;
        frame(dt); // the first step starts the action at progress 0
        shown.push_back(sprite->getSpriteFrame());
        frame(dt * 0.5f);
        shown.push_back(sprite->getSpriteFrame());
        for (int i = 0; i < steps; ++i) {
            frame(dt);
            shown.push_back(sprite->getSpriteFrame());
        }
        return shown;
    }

    // Held here: frames drain the autorelease pool, and a finished animation lets its frames go.
    RefPtr<SpriteFrame> own;
    RefPtr<SpriteFrame> a;
    RefPtr<SpriteFrame> b;
    RefPtr<SpriteFrame> c;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, EachFrameShowsForItsDelayUnits) {
    Animate* animate = Animate::create(abc());
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    const std::vector<SpriteFrame*> shown = play(animate, 8);
    // At the start, then at 0.025 s and every 0.05 s on to 0.425 s (after the end).
    const std::vector<SpriteFrame*> expected{a, a, a, b, b, b, b, c, c, c};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsReplayTheFramesWithinOneRun) {
    Animate* animate = Animate::create(abc(2));
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.8f);
    const std::vector<SpriteFrame*> shown = play(animate, 8, 0.1f);
    // At the start, then at 0.05 s and every 0.1 s on to 0.85 s.
    const std::vector<SpriteFrame*> expected{a, a, b, b, c, a, b, b, c, c};
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenFinishedOrStopped) {
    play(Animate::create(abc(1, true)), 10);
    EXPECT_EQ(sprite->getSpriteFrame(), own);

    sprite->runAction(Animate::create(abc(1, true)));
    frame(0.05f);
    frame(0.15f);
    ASSERT_EQ(sprite->getSpriteFrame(), b);
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrame(), own);

    // Without the flag the last frame stays.
    play(Animate::create(abc(1, false)), 10);
    EXPECT_EQ(sprite->getSpriteFrame(), c);
}

TEST_F(AnimateTest, ReverseAndClone) {
    // Frames drain the autorelease pool: keep the original.
    const RefPtr<Animate> forward = Animate::create(abc());
    Animate* reversed = forward->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.4f);
    // c for 0.1 s, b for 0.2 s, a for 0.1 s.
    EXPECT_EQ(play(reversed, 8), (std::vector<SpriteFrame*>{c, c, c, b, b, b, b, a, a, a}));

    Animate* copy = forward->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getAnimation(), forward->getAnimation());
    // The copy keeps its own timing when the original's animation changes.
    forward->getAnimation()->setDelayPerUnit(1.0f);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
    EXPECT_EQ(play(copy, 8), (std::vector<SpriteFrame*>{a, a, a, b, b, b, b, c, c, c}));
}

TEST_F(AnimateTest, RepeatForeverCyclesUntilStopped) {
    RepeatForever* loop = RepeatForever::create(Animate::create(abc()));
    const std::vector<SpriteFrame*> shown = play(loop, 9, 0.1f);
    EXPECT_EQ(shown, (std::vector<SpriteFrame*>{a, a, b, b, c, a, b, b, c, a, b}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, DegenerateAnimationsAndTargets) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    // No frames: the sprite keeps its picture and the action ends after its (zero) time.
    Animation* empty = Animation::createWithSpriteFrames({}, 0.1f);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);
    play(Animate::create(empty), 2);
    EXPECT_EQ(sprite->getSpriteFrame(), own);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // Null frames are skipped; bad delays and loops read as their defaults.
    Animation* odd = Animation::createWithSpriteFrames({a, nullptr, b}, -1.0f, 0);
    EXPECT_EQ(odd->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(odd->getDelayPerUnit(), 0.0f);
    EXPECT_EQ(odd->getLoops(), 1u);
    odd->addSpriteFrame(c, -3.0f);
    EXPECT_FLOAT_EQ(odd->getTotalDelayUnits(), 3.0f);
    // A zero-length animation jumps to its last frame.
    play(Animate::create(odd), 1);
    EXPECT_EQ(sprite->getSpriteFrame(), c);

    // A node that is not a sprite is left alone but the action still takes its time.
    Probe* probe = addProbe();
    probe->runAction(Animate::create(abc()));
    frame(0.0f);
    frame(0.2f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    frame(0.25f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, CacheKeepsAnimationsByName) {
    AnimationCache& cache = AnimationCache::getInstance();
    const RefPtr<Animation> first = abc();
    cache.addAnimation(first.get(), "walk");
    cache.addAnimation(nullptr, "none");
    EXPECT_EQ(cache.getAnimation("walk"), first);
    EXPECT_EQ(cache.getAnimation("none"), nullptr);
    EXPECT_EQ(cache.getAnimationCount(), 1u);

    Animation* second = abc(2);
    cache.addAnimation(second, "walk");
    EXPECT_EQ(cache.getAnimation("walk"), second);

    // A running animation outlives its removal from the cache and the cache itself.
    sprite->runAction(RepeatForever::create(Animate::create(cache.getAnimation("walk"))));
    frame(0.0f);
    cache.removeAnimation("walk");
    EXPECT_EQ(cache.getAnimation("walk"), nullptr);
    cache.addAnimation(first.get(), "run");
    AnimationCache::destroyInstance();
    frame(0.35f);
    EXPECT_EQ(sprite->getSpriteFrame(), c);
    EXPECT_EQ(AnimationCache::getInstance().getAnimationCount(), 0u);
}

} // namespace
} // namespace engine::actiontest
