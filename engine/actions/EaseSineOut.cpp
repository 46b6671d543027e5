/*
 * Bends progress with easing::sineOut before ActionEase::update gets it.
 */
#include "engine/actions/EaseSineOut.h"

#include "engine/actions/EaseSineIn.h"
#include "engine/actions/Easing.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return action ? autoreleased(new EaseSineOut(action)) : nullptr;
}

void EaseSineOut::update(float t) {
    ActionEase::update(easing::sineOut(t));
}

EaseSineOut* EaseSineOut::clone() const {
    return create(_inner->clone());
}

ActionEase* EaseSineOut::reverse() const {
    // Backwards, the curve is 1 - sineOut(1 - t), which equals sineIn(t). The result is null when
    // the inner action has no reverse.
    ActionInterval* r = _inner->reverse();
    return r ? EaseSineIn::create(r) : nullptr;
}

} // namespace engine
