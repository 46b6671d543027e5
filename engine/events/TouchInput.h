#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <vector>

namespace engine {

class EventDispatcher;
class Touch;

// Turns a host's pointers (the mouse, fingers) going down, moving and going up at design points into touch
// events with stable ids and tracked locations. Hosts and the test helpers feed input through this one path.
// Each pointer down gets the smallest touch id not in use, as phones number their fingers.
class TouchInput {
public:
    // With no dispatcher, events go to the Director's dispatcher of the moment.
    explicit TouchInput(EventDispatcher* dispatcher = nullptr) : _dispatcher(dispatcher) {}
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    // A pointer that is already down is cancelled first (the host lost its release).
    void pointerDown(int64_t pointerId, const Vec2& designPoint);
    // Moves and releases of a pointer that is not down are ignored.
    void pointerMove(int64_t pointerId, const Vec2& designPoint);
    void pointerUp(int64_t pointerId, const Vec2& designPoint);
    void pointerCancel(int64_t pointerId);
    // Cancels every touch still down (the window lost focus, the application went to the background).
    void cancelAll();
    // Forgets every touch without telling anyone (the dispatcher it fed is gone).
    void reset();

    bool isDown(int64_t pointerId) const;
    size_t getActiveCount() const { return _active.size(); }
    // The touch of a pointer that is down, or none.
    const Touch* getTouch(int64_t pointerId) const;

private:
    struct Active {
        int64_t pointerId;
        Touch* touch; // one reference, owned here
    };

    EventDispatcher* dispatcher() const;
    std::vector<Active>::iterator find(int64_t pointerId);
    int freeTouchId() const;
    void finish(std::vector<Active>::iterator it, bool cancelled);

    EventDispatcher* _dispatcher;
    std::vector<Active> _active;
};

} // namespace engine
