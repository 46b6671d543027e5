/*
 * Takes the target out of its parent during update, and does nothing without a target.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

void RemoveSelf::update(float) {
    if (_target) {
        // Cleanup stops the target's actions, possibly this one too, so keep this the last use of
        // _target.
        _target->removeFromParentAndCleanup(true);
    }
}

RemoveSelf* RemoveSelf::clone() const {
    return create();
}

} // namespace engine
