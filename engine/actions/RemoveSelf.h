#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent with cleanup (its actions and schedules stop), usually as the last step
// of a sequence.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();

    void update(float t) override;
    RemoveSelf* clone() const override;

protected:
    RemoveSelf() = default;
};

} // namespace engine
