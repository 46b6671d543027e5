#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs every node's actions once per frame. Actions of paused targets keep their state and wait. Adding or
// removing actions (even the running one) from inside an action's step is safe.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of every unpaused target by dt seconds and drops the finished ones.
    void update(float dt);

private:
    struct Element;
    std::unordered_map<const Node*, Element*> _targets;
    std::vector<const Node*> _order;
    Element* _current = nullptr;
    bool _currentSalvaged = false;
};

} // namespace engine
