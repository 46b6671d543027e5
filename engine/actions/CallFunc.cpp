/*
 * Routes update to the virtual execute, so a subclass changes only the call itself.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::update(float) {
    execute();
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (_function) {
        _function();
    }
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

} // namespace engine
