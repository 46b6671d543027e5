/*
 * Keeps the hooks in a function-local list, built on first use so that static initialisers can
 * register too; running the hooks leaves them registered.
 */
#include "engine/testing/ResetHooks.h"

#include <vector>

namespace engine::testing {

namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void addResetHook(std::function<void()> hook) {
    hooks().push_back(std::move(hook));
}

void runResetHooks() {
    for (auto it = hooks().rbegin(); it != hooks().rend(); ++it) {
        (*it)();
    }
}

} // namespace engine::testing
