#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Eases an action out along a quarter of a sine (slow end).
class EaseSineOut : public ActionEase {
public:
    // nullptr for a null action.
    static EaseSineOut* create(ActionInterval* action);

    void update(float t) override;
    EaseSineOut* clone() const override;
    // The reversed action eased in: exactly this motion played backwards.
    ActionEase* reverse() const override;

protected:
    explicit EaseSineOut(ActionInterval* action) : ActionEase(action) {}
};

} // namespace engine
