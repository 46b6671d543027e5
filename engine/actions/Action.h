#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time (or at once): the ActionManager starts it on a target, steps it once
// per frame until it is done, then stops it. Actions are Ref-counted; create() of every concrete action returns
// an autoreleased object, and the manager retains the actions it runs. An action runs on one target at a time:
// run clone() to have the same behaviour on several nodes.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, not yet started, autoreleased copy.
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or nullptr where there is no natural reverse.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const { return true; }
    // Called by the manager (or a composite action) before the first step; reads the target's start state.
    virtual void startWithTarget(Node* target);
    // Called once the action has finished or has been removed; the action no longer has a target.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 at the start, 1 at the end; easings may go beyond either end).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    // The node the action was last started on; kept after stop so the manager can find the action's owner.
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    template <typename T> static T* autoreleased(T* action) {
        action->autorelease();
        return action;
    }

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

} // namespace engine
