#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves the target from where it is when the action starts to a position (design units, parent's space); it
// ends exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), _end(position) {}

    Vec2 _start;
    Vec2 _end;
};

} // namespace engine
