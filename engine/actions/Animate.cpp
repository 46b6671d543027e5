/*
 * Turns an action's progress into the picture a sprite shows. The constructor converts delay units
 * into start shares, update maps progress to a position within the current pass, and frameIndexAt
 * looks that position up in the shares. startWithTarget has to come before update, as it resets
 * the shown index and keeps the picture that stop puts back.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(animation->getLoops())), _animation(animation) {
    _animation->retain();
    // Delays of 1, 2 and 1 units give the starts 0, 0.25 and 0.75. They are computed once, so
    // frames added to the animation later are not played.
    const float total = _animation->getTotalDelayUnits();
    double units = 0.0;
    for (const Animation::Frame& frame : _animation->getFrames()) {
        _starts.push_back(total > 0.0f ? units / total : 0.0);
        units += frame.delayUnits;
    }
}

Animate::~Animate() {
    if (_originalFrame) {
        _originalFrame->release();
    }
    _animation->release();
}

Animate* Animate::create(Animation* animation) {
    return animation ? autoreleased(new Animate(animation)) : nullptr;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a picture even for frame 0.
    _currentIndex = -1;
    if (_originalFrame) {
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        if (_originalFrame) {
            _originalFrame->retain();
        }
    }
}

void Animate::stop() {
    // The picture goes back while _target is still at hand, before the base class stops.
    if (_originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
            sprite->setSpriteFrame(_originalFrame);
        }
        _originalFrame->release();
        _originalFrame = nullptr;
    }
    ActionInterval::stop();
}

int Animate::frameIndexAt(double within) const {
    if (within >= 1.0) {
        return static_cast<int>(_starts.size()) - 1;
    }
    // The last frame whose start has been reached.
    const auto after = std::upper_bound(_starts.begin(), _starts.end(), within);
    // With starts 0, 0.25 and 0.75, a position of 0.5 makes upper_bound point at entry 2, so frame
    // 1 is shown.
    return std::max(0, static_cast<int>(after - _starts.begin()) - 1);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || _starts.empty()) {
        return;
    }
    const double loops = static_cast<double>(_animation->getLoops());
    const double progress = std::clamp(static_cast<double>(t), 0.0, 1.0) * loops;
    // At the very end the fraction would be 0 and show the first frame again, so 1 stays and picks
    // the last. With 2 loops, t 0.75 gives progress 1.5, halfway through the second pass.
    double within = 1.0;
    if (progress < loops) {
        within = progress - std::floor(progress);
    }
    const int index = frameIndexAt(within);
    if (index != _currentIndex) {
        _currentIndex = index;
        sprite->setSpriteFrame(_animation->getFrames()[static_cast<size_t>(index)].spriteFrame);
    }
}

Animate* Animate::clone() const {
    return create(_animation->clone());
}

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    }
    reversed->setDelayPerUnit(_animation->getDelayPerUnit());
    reversed->setLoops(_animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace engine
