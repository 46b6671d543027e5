#pragma once

#include "engine/events/Event.h"

#include <vector>

namespace engine {

class Touch;

// A phase of one or more touches. The dispatcher hands each touch to one-by-one listeners separately; the
// event does not own its touches.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code, std::vector<Touch*> touches = {})
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

} // namespace engine
