/*
 * Overrides execute to pass _target along; the base class's own function stays empty and is not
 * called.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

void CallFuncN::execute() {
    if (_functionN) {
        _functionN(_target);
    }
}

CallFuncN* CallFuncN::clone() const {
    return create(_functionN);
}

} // namespace engine
