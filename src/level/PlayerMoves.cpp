/*
 * Runs the timed sequences that take the cat away from the player's control for a while and undo
 * themselves through callbacks. A method sets _busy or _unbeatable and narrows the fixtures' mask
 * bits first, then starts an action whose closing callback clears the flag and puts _maskBits
 * back. _busy shuts out a second scripted move and makes CheckInMap accept the cat wherever it is,
 * while _unbeatable makes injury do nothing. The ghost chain is kept apart from this and mirrors
 * its length into the game record.
 */
#include "level/Player.h"

// The cat's hits, scripted moves and ghosts.

#include "engine/actions/BezierBy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprites/Sprite.h"
#include "level/Ghost.h"
#include "level/KBWorld.h"
#include "record/GameRecord.h"
#include "record/User.h"

#include <cmath>

namespace Koboru {

using namespace PlayerConfig;

// The flag is set before the blink starts, so further trap contacts during it drop no more coins.
// The subtraction takes out just the trap bit as long as _maskBits contains it; the other
// categories still collide.
void Player::injury(int /*damage*/) {
    if (_unbeatable) {
        return;
    }
    playEffect(kInjurySound);
    dropMoney(kDroppedCoins, Node::getPosition());
    _unbeatable = true;
    updateMaskBit(_maskBits - KBCategory::kTrap);
    doUnbeatableAction();
}

// Four fades of 0.2 s give 0.8 s without trap contact. The sequence runs on the skeleton, not on
// the cat node, so doReviveAction can cancel it together with its callback.
void Player::doUnbeatableAction() {
    _skeleton->runAction(
        engine::Sequence::create(engine::FadeOut::create(kBlinkFadeSeconds), engine::FadeIn::create(kBlinkFadeSeconds),
                                 engine::FadeOut::create(kBlinkFadeSeconds), engine::FadeIn::create(kBlinkFadeSeconds),
                                 engine::CallFunc::create([this] {
                                     _unbeatable = false;
                                     restoreMaskBit();
                                 })));
}

void Player::updateMaskBit(int mask) {
    if (!_body) {
        return;
    }
    // Filter data is copied, changed and set again because Box2D re-examines a fixture's existing
    // contacts only through SetFilterData. Before the body exists the call has no effect.
    for (b2Fixture* fixture = _body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        filter.maskBits = static_cast<uint16_t>(mask);
        fixture->SetFilterData(filter);
    }
}

void Player::restoreMaskBit() {
    updateMaskBit(_maskBits);
}

// Death is tested before _busy, so a dead cat is out even during a scripted move. Adding the
// parent's x turns the cat's place into a screen position: with the parent at -500 and the cat at
// 485 the sum is -15, below -10, so it is out.
bool Player::CheckInMap() const {
    if (_dead) {
        return false;
    }
    if (_busy) {
        return true;
    }
    const float parentX = _parent ? _parent->getPositionX() : 0.0f;
    const engine::Vec2& position = Node::getPosition();
    return parentX + position.x > kMapLeft && position.y > kMapBottom;
}

void Player::revive() {
    if (_busy) {
        return;
    }
    // Set before the flight starts, so a repeated call returns above and the cost is taken once
    // per flight.
    _busy = true;
    doReviveAction();
    User::getInstance().subMoney(kReviveCost);
}

void Player::doReviveAction() {
    dropMoney(kDroppedCoins, Node::getPosition());
    playAnimation(kFailAnimation, false);
    // Stopping the skeleton's actions drops a blink still running, whose callback would otherwise
    // restore the mask in mid-flight. The fade may have stopped half way, hence the full opacity.
    _skeleton->stopAllActions();
    _skeleton->setOpacity(255);
    _unbeatable = true;
    // With no mask bits the flying cat passes through the scenery until the callback restores
    // them.
    updateMaskBit(0);
    runAction(engine::Sequence::create(
        engine::MoveTo::create(kReviveSeconds, {static_cast<float>(_checkPointX), kReviveHeight}),
        engine::CallFunc::create([this] {
            _busy = false;
            _unbeatable = false;
            restoreMaskBit();
            _state = kStateFalling;
            playAnimation(kJumpAnimation, false);
        })));
}

void Player::dropMoney(int count, const engine::Vec2& position) {
    if (!_parent) {
        return;
    }
    engine::Random& random = engine::Random::shared();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName(kCoinFrame);
        if (!coin) {
            return;
        }
        coin->setPosition(position);
        _parent->addChild(coin, kCoinZOrder);
        float dx = static_cast<float>(random.next() % kCoinSpread);
        if (random.next() % 2 == 1) {
            dx = -dx;
        }
        const float degrees = static_cast<float>(kCoinAngleDegrees + random.next() % kCoinAngleSpread);
        const float cosine = std::cos(degrees * kPi / 180.0f);
        engine::BezierConfig path;
        // The path is relative to the coin's start. For dx = 100 and 80 degrees the cosine is
        // about 0.17, so the control points are near (25, 104) and (50, 109) and the end is (100,
        // -400): a short rise, then a long fall.
        path.endPosition = {dx, kCoinFall};
        path.controlPoint_1 = {dx / 4.0f, kCoinRise + cosine * dx / 4.0f};
        path.controlPoint_2 = {dx / 2.0f, kCoinRise + cosine * dx / 2.0f};
        coin->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::BezierBy::create(kCoinSeconds, path), kCoinEaseRate),
            engine::RemoveSelf::create()));
    }
}

void Player::doSliderAction() {
    if (_busy) {
        return;
    }
    _facingLeft = true;
    _busy = true;
    setSkeletonFacing(true);
    setTimeScale(kSitTimeScale);
    playAnimation(kSitAnimation, false);
    _horizontalSpeed = maxSpeed();
    const engine::Vec2& position = Node::getPosition();
    // Both sequences run side by side: the slow sitting pose returns to normal speed after 0.3 s,
    // while the slide holds _busy until its full second is over.
    runAction(engine::Spawn::create(
        engine::Sequence::create(
            engine::EaseOut::create(
                engine::MoveTo::create(kSlideSeconds, {position.x + kSlideDx, position.y + kSlideDy}), kSlideEaseRate),
            engine::CallFunc::create([this] {
                _busy = false;
                playAnimation(kWalkAnimation, true);
            })),
        engine::Sequence::create(engine::DelayTime::create(kSlideSitSeconds),
                                 engine::CallFunc::create([this] { setTimeScale(kNormalTimeScale); }))));
}

void Player::doRideAction() {
    if (_busy) {
        return;
    }
    _facingLeft = false;
    _busy = true;
    setSkeletonFacing(false);
    setTimeScale(kNormalTimeScale);
    playAnimation(kRideAnimation, true);
    _horizontalSpeed = maxSpeed();
    // At a _speed of 60 the distance is 60 * 30 * 2.5 = 4500 pixels.
    runAction(engine::MoveBy::create(kRideSeconds, {_speed * kRideSeconds * kRideSpeedFactor, 0.0f}));
}

void Player::addGhost(int count) {
    GameRecord& record = GameRecord::getInstance();
    if (record.playerSkinHat == kGhostProofHat && record.playerSkinNeck == kGhostProofNeck &&
        record.playerSkinFoot == kGhostProofFoot) {
        return;
    }
    engine::Node* parent = KBWorld::getInstance().getWorldNode();
    if (!parent) {
        parent = _parent;
    }
    for (int i = 0; i < count && static_cast<int>(_ghosts.size()) < kMaxGhosts; ++i) {
        Ghost* ghost = Ghost::create();
        // The ghost to follow is picked before the new one joins the vector; afterwards back()
        // would be the new ghost itself. With 18 following and a count of 5, two are added and the
        // limit of 20 ends the loop.
        ghost->SetFollowSprite(_ghosts.empty() ? static_cast<engine::Node*>(this) : _ghosts.back().get());
        _ghosts.emplace_back(ghost);
        if (parent) {
            parent->addChild(ghost, getLocalZOrder() - 1);
        }
        record.SetSystemItemCount(kGhostSizeKey, getGhostSize());
    }
}

void Player::removeGhost(int count) {
    GameRecord& record = GameRecord::getInstance();
    // Ghosts leave from the tail, so none that stays was following one that is gone.
    for (int i = 0; i < count && !_ghosts.empty(); ++i) {
        _ghosts.back()->removeFromParent();
        _ghosts.pop_back();
        record.SetSystemItemCount(kGhostSizeKey, getGhostSize());
    }
}

} // namespace Koboru
