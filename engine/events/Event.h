#pragma once

namespace engine {

class Node;

// Base of everything the EventDispatcher delivers. A listener may stop the event so that no later listener sees
// it; while a listener runs, the current target is the node it is bound to (none for fixed priority).
class Event {
public:
    enum class Type { TOUCH, KEYBOARD };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Type getType() const { return _type; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
