// The home room's cat: its skeleton, the idle chooser and feeding.

#include "screens/Room.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "level/SkeletonOperation.h"

#include <algorithm>

namespace Koboru {

using namespace room_layout;

namespace {

// One idle action of the chooser's table.
struct IdleAction {
    const char* animation;
    bool loop;
    // How long the cat counts as busy, not the length of the animation. A looping action keeps
    // playing past this time until the next action replaces it.
    float busySeconds;
};

constexpr IdleAction kWashFace{"wash face", false, 2.0f};
constexpr IdleAction kLickHand{"licked hand", false, 2.0f};
constexpr IdleAction kEatCookie{"eat cookie", false, 2.0f};
constexpr IdleAction kSleep{"sleep", true, 5.0f};
// Float division gives about 2.67 seconds.
constexpr IdleAction kIdle{"idel", true, 8.0f / 3.0f};

} // namespace

void Room::AddCat() {
    _cat = engine::SkeletonNode::createWithJsonFile(CatSkeleton::kJsonFile, CatSkeleton::kAtlasFile,
                                                    CatSkeleton::kLoadScale);
    _cat->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _cat->setPosition(kCatPosition);
    _cat->setScale(kCatScale);
    SkeletonOperation::getInstance().SetCurrentSkin(_cat);
    _cat->setAnimation(0, kWalkAnimation, true);
    _cat->setTimeScale(kCatStartTimeScale);
    addChild(_cat, kCatZ);
}

// A new action starts only once the previous one has cleared `_busy` through its closing callback.
// `_cat` must exist by then, so AddCat has to come first.
void Room::update(float) {
    if (!_busy) {
        ChooseIdleAction();
    }
}

void Room::ChooseIdleAction() {
    // With the draws 0 to 9 listed below, walking takes four results, `kIdle` two and the other
    // actions one each.
    switch (engine::Random::shared().next() % kActionDraws) {
    case 1:
        PlayAction(kWashFace.animation, kWashFace.loop, kWashFace.busySeconds);
        break;
    case 2:
        PlayAction(kLickHand.animation, kLickHand.loop, kLickHand.busySeconds);
        break;
    case 3:
        PlayAction(kEatCookie.animation, kEatCookie.loop, kEatCookie.busySeconds);
        break;
    case 4:
        PlayAction(kSleep.animation, kSleep.loop, kSleep.busySeconds);
        break;
    case 5:
    case 6:
        PlayAction(kIdle.animation, kIdle.loop, kIdle.busySeconds);
        break;
    default: // 0, 7, 8, 9
        Walk();
        break;
    }
}

void Room::PlayAction(const std::string& animation, bool loop, float busySeconds) {
    _busy = true;
    _cat->setAnimation(0, animation, loop);
    // Walk leaves its own time scale on the skeleton, so it is reset here or the next action would
    // play at the walk's speed.
    _cat->setTimeScale(1.0f);
    _cat->runAction(engine::Sequence::create(engine::DelayTime::create(busySeconds),
                                             engine::CallFunc::create([this] { ClearBusy(); })));
}

void Room::Walk() {
    engine::Random& random = engine::Random::shared();
    // The remainder runs from 0 to the range minus 1, so `kWalkXMin` itself can be drawn but
    // `kWalkXMin + kWalkXRange` cannot.
    const float x = static_cast<float>(random.next() % kWalkXRange) + kWalkXMin;
    const float y = static_cast<float>(random.next() % kWalkYRange) + kWalkYMin;
    const engine::Vec2 target{x, y};
    _busy = true;
    // A negative x scale mirrors the cat when the target is to its left or straight above or
    // below. The y scale set in AddCat is untouched.
    _cat->setScaleX(_cat->getPositionX() < target.x ? kCatScale : -kCatScale);
    _cat->setAnimation(0, kWalkAnimation, true);
    // Dividing by a fixed speed makes the duration grow with the distance, so long and short walks
    // cover the ground equally fast.
    const float seconds = _cat->getPosition().distance(target) / kWalkSpeed;
    _cat->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, target),
                                             engine::CallFunc::create([this] { ClearBusy(); })));
    _cat->setTimeScale(std::min(seconds, kMaxWalkTimeScale));
}

void Room::FeedPlayer(engine::Ref*) {
    // The running action's own clear-busy call goes with it; feeding clears the flag itself.
    _cat->stopAllActions();
    _cat->setAnimation(0, kEatAnimation, false);
    _cat->setTimeScale(1.0f);
    _cat->runAction(engine::Sequence::create(engine::DelayTime::create(kFeedSeconds),
                                             engine::CallFunc::create([this] { ClearBusy(); })));
    // Needed even though an action was just stopped: the cat may have been free, and update would
    // then replace the eating animation.
    _busy = true;
}

} // namespace Koboru
