/*
 * Builds and copies the frame list that Animate plays. Both createWithSpriteFrames and clone add
 * frames through addSpriteFrame, which keeps the references and the running unit total in step
 * with the list.
 */
#include "engine/actions/Animation.h"

#include "engine/sprites/SpriteFrame.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (Frame& frame : _frames) {
        frame.spriteFrame->release();
    }
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        return;
    }
    const float units = delayUnits > 0.0f ? delayUnits : 1.0f;
    // One reference per entry: a frame added twice is retained twice, and the destructor releases
    // it twice.
    frame->retain();
    _frames.push_back({frame, units});
    _totalDelayUnits += units;
}

void Animation::setDelayPerUnit(float seconds) {
    // NaN fails the comparison too, so it ends up as 0.
    _delayPerUnit = seconds > 0.0f ? seconds : 0.0f;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    for (const Frame& frame : _frames) {
        copy->addSpriteFrame(frame.spriteFrame, frame.delayUnits);
    }
    // The unit total is not copied here because addSpriteFrame has already summed it.
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

} // namespace engine
