#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Base of the easings: wraps an interval action and hands it eased progress, so the action keeps its duration but
// changes its pace. Subclasses override update with their curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return _inner; }

protected:
    explicit ActionEase(ActionInterval* action);
    ~ActionEase() override;

    ActionInterval* _inner; // retained
};

} // namespace engine
