/*
 * Keeps one element per node that has actions, in a list that fixes the running order and a hash
 * map that finds it by node. Removing an action only empties its slot and stops it; compact later
 * erases empty slots and elements without actions, and gives up the hold on their nodes. During
 * update that clean-up waits until the pass is over, because steps may add or remove actions while
 * the loops are still walking the lists by index.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

struct ActionManager::Element {
    Node* target = nullptr;       // retained
    std::vector<Action*> actions; // retained; nullptr marks a slot emptied during a pass
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Releasing a target may destroy it, and its destructor may call back here: empty the tables first.
    std::vector<std::unique_ptr<Element>> elements;
    elements.swap(_elements);
    _byTarget.clear();
    for (auto& element : elements) {
        for (Action* action : element->actions) {
            if (action) {
                action->stop();
                action->release();
            }
        }
    }
    // Targets go only after all actions have been stopped, since stopping an action may still
    // touch its node.
    for (auto& element : elements) {
        element->target->release();
    }
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    // An action has a target from its start until its stop, so this also refuses one that is
    // already in a list here.
    if (action->getTarget()) {
        logAt(LogLevel::Warning, "ActionManager: an action can run on one target at a time; run a clone");
        return;
    }
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        target->retain();
        element = created.get();
        _elements.push_back(std::move(created));
        _byTarget.emplace(target, element);
    }
    action->retain();
    element->actions.push_back(action);
    // Started last, when the action is retained and listed, so that a callback from the start
    // finds the manager's tables complete.
    action->startWithTarget(target);
}

// Empties the matching slots first and stops the actions from a separate list afterwards, because
// a stop may call back into the manager and change the very list being searched. Outside a pass
// the closing compact may destroy the element, so callers must not use it after this returns.
template <typename Match> void ActionManager::detach(Element& element, Match match, bool firstOnly) {
    std::vector<Action*> detached;
    for (Action*& slot : element.actions) {
        if (slot && match(slot)) {
            detached.push_back(slot);
            slot = nullptr;
            if (firstOnly) {
                break;
            }
        }
    }
    if (detached.empty()) {
        return;
    }
    _needsCompaction = true;
    for (Action* action : detached) {
        action->stop();
        action->release();
    }
    if (!_updating) {
        compact();
    }
}

void ActionManager::removeAllActions() {
    // Copy: compaction may shrink the list while we walk it.
    std::vector<Node*> targets;
    targets.reserve(_elements.size());
    for (auto& element : _elements) {
        targets.push_back(element->target);
    }
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = find(target)) {
        detach(
            *element, [](Action*) { return true; }, false);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // The original target is used because stop clears the current one. For an action that was
    // never started it is null, which is never a key, so nothing happens.
    if (Element* element = find(action->getOriginalTarget())) {
        detach(
            *element, [action](Action* a) { return a == action; }, true);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (element && tag != Action::INVALID_TAG) {
        detach(
            *element, [tag](Action* a) { return a->getTag() == tag; }, true);
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (element && tag != Action::INVALID_TAG) {
        detach(
            *element, [tag](Action* a) { return a->getTag() == tag; }, false);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // A step that calls update again would otherwise advance actions twice in one frame and
    // compact the lists under the outer loops.
    if (_updating) {
        return;
    }
    _updating = true;
    // Indices, not iterators: steps may add targets and actions, which then run in this pass too.
    for (size_t i = 0; i < _elements.size(); ++i) {
        // The list may reallocate when a step adds a target, but the element itself lives on the
        // heap and is not erased during a pass, so this pointer holds.
        Element* element = _elements[i].get();
        // The pause flag is read before each action: if the first of three actions pauses its own
        // node, the other two wait from this frame on.
        for (size_t k = 0; k < element->actions.size() && !element->paused; ++k) {
            Action* action = element->actions[k];
            if (!action) {
                continue;
            }
            action->retain(); // a step may remove its own action
            action->step(dt);
            // An emptied slot means the step removed its own action, and detach has already
            // stopped it and dropped the manager's reference; doing so again would release it
            // twice. New actions are appended, so the slot cannot hold another one.
            if (element->actions[k] == action && action->isDone()) {
                element->actions[k] = nullptr;
                _needsCompaction = true;
                action->stop();
                action->release();
            }
            action->release();
        }
    }
    // Cleared before compacting, so that a callback from a released node that removes actions is
    // cleaned up at once and not left for the next frame.
    _updating = false;
    compact();
}

void ActionManager::compact() {
    if (!_needsCompaction) {
        return;
    }
    // Reset before any release, so that a removal made by a node's destructor can set it again and
    // run its own compaction.
    _needsCompaction = false;
    std::vector<Node*> released;
    auto kept = std::remove_if(_elements.begin(), _elements.end(), [&](std::unique_ptr<Element>& element) {
        auto& actions = element->actions;
        // Slots A, empty, B become A, B: the order of the remaining actions is kept.
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (!actions.empty()) {
            return false;
        }
        _byTarget.erase(element->target);
        released.push_back(element->target);
        return true;
    });
    _elements.erase(kept, _elements.end());
    // Last, with the tables consistent: a release may destroy a node, which may call back into the manager.
    for (Node* target : released) {
        target->release();
    }
}

} // namespace engine
