// Temporary no-op ActionManager so the scene graph links before the actions land; delete this file when
// ActionManager.cpp is added.
#include "engine/actions/ActionManager.h"

namespace engine {

struct ActionManager::Element {};

ActionManager::ActionManager() {
    (void)_current;
    (void)_currentSalvaged;
}
ActionManager::~ActionManager() = default;
void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAllActions() {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeActionByTag(int, Node*) {}
void ActionManager::removeAllActionsByTag(int, Node*) {}
Action* ActionManager::getActionByTag(int, const Node*) const {
    return nullptr;
}
size_t ActionManager::getNumberOfRunningActionsInTarget(const Node*) const {
    return 0;
}
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
void ActionManager::update(float) {}

} // namespace engine
