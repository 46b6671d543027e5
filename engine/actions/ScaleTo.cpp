/*
 * Blends a node's scale from the values read at the start to fixed end values. Scale changes made
 * by others meanwhile are overwritten, since each update works from the stored start alone.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScale(_startX * (1.0f - t) + _endX * t, _startY * (1.0f - t) + _endY * t);
    }
}

// Carries over only the end scale; the copy reads its own start when it is started.
ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

} // namespace engine
