#pragma once

#include "engine/base/Ref.h"

#include <cstdint>

namespace engine {

class Node;

// Something that wants events of one kind, registered with the EventDispatcher either bound to a node (scene-
// graph priority: active while the node is running, ordered by where the node is drawn) or with a fixed
// priority. A disabled listener is skipped; a paused one belongs to a node that is not running. The dispatcher
// retains a listener while it is registered.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    Type getType() const { return _type; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    // The node of a scene-graph listener while it is registered, otherwise none.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

    // Whether the listener has the handlers its kind needs; the dispatcher refuses one that has not.
    virtual bool checkAvailable() const = 0;
    // A new, unregistered listener with the same handlers and settings (autoreleased).
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Changes on every registration, so a dispatch never calls a listener that was removed (and perhaps added
    // again) since the dispatch began.
    uint64_t _registration = 0;
};

} // namespace engine
