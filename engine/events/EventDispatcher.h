#pragma once

#include "engine/events/EventListener.h"

#include <cstddef>
#include <memory>

namespace engine {

class Event;
class EventTouch;
class EventKeyboard;
class Node;

// Delivers touch and keyboard events to listeners in this order: fixed priorities below zero (lowest first),
// then scene-graph listeners from the front-most drawn node backwards, then fixed priorities of zero and above
// (lowest first); equal fixed priorities in order of addition. A scene-graph listener is active only while its
// node is running and is removed with the node; visibility plays no part (a hidden control checks it itself).
// The draw order is read from the scene graph at each event, so a node added since the last frame is already in
// its place. Listeners may be added and removed from inside a handler: a removed listener is never called
// again, an added one starts with the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener. A listener already registered, or one without the handlers its kind
    // needs, is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Touches are in design coordinates. Nothing is delivered while the dispatcher is disabled.
    void dispatchEvent(Event* event);

    // Listeners registered, paused ones included.
    size_t getListenerCount() const;
    size_t getListenerCountForTarget(const Node* target) const;

private:
    struct Impl;
    void dispatchTouchEvent(EventTouch& event);
    void dispatchKeyboardEvent(EventKeyboard& event);
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    void setPausedForTarget(Node* target, bool recursive, bool paused);

    std::unique_ptr<Impl> _impl;
    bool _enabled = true;
};

} // namespace engine
