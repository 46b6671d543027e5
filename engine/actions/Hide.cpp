/*
 * Makes the target invisible whatever the progress; the reverse is a Show, which doesn't depend on
 * the earlier visibility.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

} // namespace engine
