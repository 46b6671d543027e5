#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target by a displacement (design units) over the duration. Relative: moves made meanwhile by others
// (another MoveBy, a drag) are kept, so several MoveBy on one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), _delta(delta) {}

    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

} // namespace engine
