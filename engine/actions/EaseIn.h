#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Eases an action in: progress t becomes t to the power rate (rate > 1 starts slowly).
class EaseIn : public ActionEase {
public:
    // nullptr for a null action.
    static EaseIn* create(ActionInterval* action, float rate);

    void update(float t) override;
    EaseIn* clone() const override;
    // The reversed action eased with the inverse rate.
    EaseIn* reverse() const override;

    float getRate() const { return _rate; }

protected:
    EaseIn(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

} // namespace engine
