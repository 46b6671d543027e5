#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times, restarting it on its target for each run; it lasts that many times the
// action's duration. However large a frame's dt, each run is finished (updated to 1 and stopped) before the next
// starts, so a repeated instant action or a sequence with instants acts exactly once per run.
class Repeat : public ActionInterval {
public:
    // nullptr for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

protected:
    Repeat(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* _inner; // retained
    unsigned int _times;
    unsigned int _runsDone = 0;
    bool _innerStarted = false;
};

} // namespace engine
