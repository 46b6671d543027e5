#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function once when it runs. The function may stop actions, run new ones or remove the target; the
// action and its target stay alive until the call returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

protected:
    CallFunc() = default;
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    virtual void execute();

private:
    std::function<void()> _function;
};

} // namespace engine
