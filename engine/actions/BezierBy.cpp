/*
 * Moves a node by curve offsets added to a start point, which update shifts by whatever others
 * moved the node since the last step.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) {
        return;
    }
    // If the last step left x at 10 and it is now 15, the start shifts by 5.
    _start += _target->getPosition() - _previous;
    const Vec2 offset = bezierPoint(Vec2::ZERO, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, t);
    _previous = _start + offset;
    _target->setPosition(_previous);
}

BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, seen from its end point.
    const BezierConfig back{-_config.endPosition, _config.controlPoint_2 - _config.endPosition,
                            _config.controlPoint_1 - _config.endPosition};
    // End (10, 0) and second control point (8, 4) give the way back the first control point (-2,
    // 4).
    return create(_duration, back);
}

} // namespace engine
