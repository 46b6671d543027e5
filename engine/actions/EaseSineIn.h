#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Eases an action in along a quarter of a cosine (slow start).
class EaseSineIn : public ActionEase {
public:
    // nullptr for a null action.
    static EaseSineIn* create(ActionInterval* action);

    void update(float t) override;
    EaseSineIn* clone() const override;
    // The reversed action eased out: exactly this motion played backwards.
    ActionEase* reverse() const override;

protected:
    explicit EaseSineIn(ActionInterval* action) : ActionEase(action) {}
};

} // namespace engine
