/*
 * Blends from the opacity read in startWithTarget to the given one.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) {
        return;
    }
    const float value = static_cast<float>(_fromOpacity) * (1.0f - t) + static_cast<float>(_toOpacity) * t;
    // Fading 255 to 0 gives 127.5 at t 0.5, rounded to 128. The clamp keeps progress outside 0 to
    // 1 from wrapping around in uint8_t: 0 to 255 at 1.2 would be 306.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const {
    return create(_duration, _toOpacity);
}

} // namespace engine
