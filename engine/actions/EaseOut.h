#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Eases an action out: progress t becomes t to the power 1 / rate (rate > 1 ends slowly).
class EaseOut : public ActionEase {
public:
    // nullptr for a null action.
    static EaseOut* create(ActionInterval* action, float rate);

    void update(float t) override;
    EaseOut* clone() const override;
    // The reversed action eased with the inverse rate.
    EaseOut* reverse() const override;

    float getRate() const { return _rate; }

protected:
    EaseOut(ActionInterval* action, float rate) : ActionEase(action), _rate(rate) {}

    float _rate;
};

} // namespace engine
