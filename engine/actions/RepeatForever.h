#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionInterval;

// Runs an action again and again until it is stopped; never done. The time a run overshoots its end carries into
// the next run, and a large dt may complete several runs in one frame (up to a bound, beyond which whole runs are
// skipped). A run of zero duration runs once per frame.
class RepeatForever : public Action {
public:
    // nullptr for a null action.
    static RepeatForever* create(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;

    ActionInterval* _inner; // retained
};

} // namespace engine
