#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action of zero duration that does its whole effect in one update: run alone it acts on its first step and
// is done; inside a sequence it acts exactly once, when the sequence's time reaches it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;

    bool _done = false;
};

} // namespace engine
