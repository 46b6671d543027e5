#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class EventListener;
class EventTouch;
class EventKeyboard;
class Event;
class Node;

// Delivers touch and keyboard events to listeners. A listener bound to a node (scene-graph priority) is active
// only while its node is running and goes away with the node; nodes drawn in front get events first. Fixed
// priority listeners run before the scene graph's for negative priorities and after it for positive ones.
// Adding or removing listeners during a dispatch takes effect when that dispatch ends, and a listener removed
// during a dispatch is never called again.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Touches are in design coordinates.
    void dispatchEvent(Event* event);

    // Number of listeners registered (including paused ones), for tests.
    size_t getListenerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _enabled = true;
};

} // namespace engine
