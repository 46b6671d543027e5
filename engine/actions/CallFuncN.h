#pragma once

#include "engine/actions/CallFunc.h"

namespace engine {

class Node;

// Calls a function with the target node once when it runs.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    explicit CallFuncN(std::function<void(Node*)> function) : _functionN(std::move(function)) {}
    void execute() override;

private:
    std::function<void(Node*)> _functionN;
};

} // namespace engine
