#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions once per frame. It retains the actions it runs and, while a node has actions, the
// node; a finished action is stopped and dropped in the frame it finishes. Actions of paused targets keep their
// state and wait. Adding or removing actions (even the running one, even all of a target's, even by removing the
// target with cleanup) from inside an action's step is safe: what a step removes is stopped at once and released
// after the step returns; targets are released at the end of the frame's pass.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. paused applies only when the target has no actions yet (the target's
    // pause state is kept with its actions). Null arguments and an action already running (here or on another target)
    // are ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // By tag: the first action (or all actions) of the target with that tag; Action::INVALID_TAG matches none.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt seconds and drops the finished ones.
    void update(float dt);

private:
    struct Element;

    Element* find(const Node* target) const;
    // Stops and releases the target's actions that match; slots are emptied, not erased, so a pass in progress
    // keeps its place.
    template <typename Match> void detach(Element& element, Match match, bool firstOnly);
    // Erases emptied slots and targets without actions; releases those targets last.
    void compact();

    std::vector<std::unique_ptr<Element>> _elements; // order of the targets' first action
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _needsCompaction = false;
};

} // namespace engine
