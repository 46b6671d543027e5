#pragma once

#include <functional>

namespace engine::testing {

// Singletons outside the engine core (game singletons, caches) register how to reset themselves; resetEngine()
// runs the hooks in reverse order of registration.
void addResetHook(std::function<void()> hook);
void runResetHooks();

} // namespace engine::testing
