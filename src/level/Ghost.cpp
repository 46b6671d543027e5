/*
 * Makes a sprite trail another node by replaying that node's recent positions with a delay.
 * SetFollowSprite fills a ring of ten positions, and each UpdateFollowPosition call overwrites one
 * slot and steers by the oldest. Delay is therefore counted in calls, not seconds. The looping
 * picture is independent of this and is shared by all ghosts through the animation cache.
 */
#include "level/Ghost.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

namespace Koboru {

using namespace GhostConfig;

namespace {

// The cast cuts towards zero: 12.7 becomes 12 and -12.7 becomes -12.
engine::Vec2 wholePixels(const engine::Vec2& point) {
    return {static_cast<float>(static_cast<int>(point.x)), static_cast<float>(static_cast<int>(point.y))};
}

} // namespace

Ghost* Ghost::create() {
    auto* ghost = new Ghost();
    ghost->init();
    ghost->autorelease();
    return ghost;
}

bool Ghost::init() {
    if (!Sprite::init()) {
        return false;
    }
    if (engine::Animation* frames = animation()) {
        // front() needs at least one frame; animation() returns null instead of building an empty
        // animation.
        setSpriteFrame(frames->getFrames().front().spriteFrame);
        runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    }
    return true;
}

engine::Animation* Ghost::animation() {
    engine::AnimationCache& cache = engine::AnimationCache::getInstance();
    if (engine::Animation* cached = cache.getAnimation(kAnimationName)) {
        return cached;
    }
    std::vector<engine::SpriteFrame*> frames;
    const engine::SpriteFrameCache& frameCache = engine::SpriteFrameCache::getInstance();
    for (int i = kFirstFrame; i <= kLastFrame; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kFramePattern, kAnimationName, i);
        if (engine::SpriteFrame* frame = frameCache.getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    if (frames.empty()) {
        engine::logAt(engine::LogLevel::Warning, "Ghost: no frames \"%s\"", kAnimationName);
        return nullptr;
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kFrameSeconds);
    cache.addAnimation(animation, kAnimationName);
    return animation;
}

void Ghost::SetFollowSprite(engine::Node* node) {
    _follow = node;
    const engine::Vec2 position = node ? wholePixels(node->getPosition()) : engine::Vec2{};
    // With every slot equal, _index can stay where it is, and old positions cannot pull the ghost.
    _history.fill(position);
}

void Ghost::UpdateFollowPosition() {
    if (!_follow) {
        return;
    }
    _index = (_index + 1) % kHistorySize;
    // The write must precede the read below. With _index going from 9 to 0, slot 0 is newest and
    // slot 1, written nine calls earlier, is the target.
    _history[static_cast<size_t>(_index)] = wholePixels(_follow->getPosition());
    // The slot after the newest holds the oldest position.
    const engine::Vec2& target = _history[static_cast<size_t>((_index + 1) % kHistorySize)];
    float x = getPositionX();
    // Within 30 pixels x stays put; beyond that it is pulled to the limit. At x 100 with target
    // 150, x becomes 120. Height is copied without a limit.
    if (target.x - x > kMaxDistance) {
        x = target.x - kMaxDistance;
    } else if (x - target.x > kMaxDistance) {
        x = target.x + kMaxDistance;
    }
    setPosition(x, target.y);
    setFlippedX(x < target.x);
}

} // namespace Koboru
