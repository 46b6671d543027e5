/*
 * Bends progress with easing::sineIn before ActionEase::update gets it.
 */
#include "engine/actions/EaseSineIn.h"

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Easing.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return action ? autoreleased(new EaseSineIn(action)) : nullptr;
}

void EaseSineIn::update(float t) {
    ActionEase::update(easing::sineIn(t));
}

EaseSineIn* EaseSineIn::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Backwards, the curve is 1 - sineIn(1 - t), which equals sineOut(t). Null when the inner
    // action has no reverse.
    return r ? EaseSineOut::create(r) : nullptr;
}

} // namespace engine
