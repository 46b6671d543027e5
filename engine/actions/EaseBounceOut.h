#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Eases an action so that it falls onto its end and bounces back three times, each bounce lower. It has no
// reverse (that would be a bounce-in easing, which nothing needs yet).
class EaseBounceOut : public ActionEase {
public:
    // nullptr for a null action.
    static EaseBounceOut* create(ActionInterval* action);

    void update(float t) override;
    EaseBounceOut* clone() const override;

protected:
    explicit EaseBounceOut(ActionInterval* action) : ActionEase(action) {}
};

} // namespace engine
