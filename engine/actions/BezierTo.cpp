/*
 * Places a node on a curve from the position captured in startWithTarget. Each update sets an
 * absolute position, so moves made by others in between are overwritten, unlike in BezierBy.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void BezierTo::update(float t) {
    if (_target) {
        _target->setPosition(
            bezierPoint(_start, _config.controlPoint_1, _config.controlPoint_2, _config.endPosition, t));
    }
}

BezierTo* BezierTo::clone() const {
    return create(_duration, _config);
}

} // namespace engine
