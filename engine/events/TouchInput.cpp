/*
 * Keeps a list of the pointers that are down, each entry holding one reference to its Touch, and
 * sends a touch event for each change. pointerDown() adds an entry, pointerMove() updates it, and
 * finish() is the shared way out for releases and cancellations. Handlers may call back into this
 * class, so iterators into the list are not used once an event has gone out.
 */
#include "engine/events/TouchInput.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace engine {

TouchInput::~TouchInput() {
    reset();
}

EventDispatcher* TouchInput::dispatcher() const {
    if (_dispatcher) {
        return _dispatcher;
    }
    const Director* director = Director::peekInstance();
    return director ? director->getEventDispatcher() : nullptr;
}

std::vector<TouchInput::Active>::iterator TouchInput::find(int64_t pointerId) {
    return std::find_if(_active.begin(), _active.end(),
                        [pointerId](const Active& a) { return a.pointerId == pointerId; });
}

int TouchInput::freeTouchId() const {
    int id = 0;
    // Stops at the first id no active touch has: with 0 and 2 in use, the result is 1.
    while (std::any_of(_active.begin(), _active.end(), [id](const Active& a) { return a.touch->getId() == id; })) {
        ++id;
    }
    return id;
}

void TouchInput::pointerDown(int64_t pointerId, const Vec2& designPoint) {
    if (auto it = find(pointerId); it != _active.end()) {
        finish(it, true);
    }
    auto* touch = new Touch(freeTouchId(), designPoint);
    // The entry keeps the reference that came with new; finish() or reset() releases it.
    _active.push_back({pointerId, touch});
    RefPtr<Touch> hold(touch); // a handler may cancel this pointer while the event is out
    EventTouch event(EventTouch::EventCode::BEGAN, {touch});
    if (EventDispatcher* target = dispatcher()) {
        target->dispatchEvent(&event);
    }
}

void TouchInput::pointerMove(int64_t pointerId, const Vec2& designPoint) {
    auto it = find(pointerId);
    if (it == _active.end()) {
        return;
    }
    // Holds the touch through the dispatch, since a handler may cancel the pointer and so release
    // the list's reference.
    RefPtr<Touch> touch(it->touch);
    touch->moveTo(designPoint);
    EventTouch event(EventTouch::EventCode::MOVED, {touch.get()});
    if (EventDispatcher* target = dispatcher()) {
        target->dispatchEvent(&event);
    }
}

void TouchInput::pointerUp(int64_t pointerId, const Vec2& designPoint) {
    auto it = find(pointerId);
    if (it == _active.end()) {
        return;
    }
    // Moved first, so the ENDED event carries the release point and getDelta() covers the last
    // step.
    it->touch->moveTo(designPoint);
    finish(it, false);
}

void TouchInput::pointerCancel(int64_t pointerId) {
    if (auto it = find(pointerId); it != _active.end()) {
        finish(it, true);
    }
}

void TouchInput::cancelAll() {
    // Starts from the front each round, because a handler may change the list while an event is
    // out.
    while (!_active.empty()) {
        finish(_active.begin(), true);
    }
}

// The touch leaves the active list before the event goes out, so a handler that presses again gets a fresh one.
void TouchInput::finish(std::vector<Active>::iterator it, bool cancelled) {
    // Read before erase() invalidates the iterator. The list's reference passes to this function,
    // which drops it after the dispatch.
    Touch* touch = it->touch;
    _active.erase(it);
    EventTouch event(cancelled ? EventTouch::EventCode::CANCELLED : EventTouch::EventCode::ENDED, {touch});
    if (EventDispatcher* target = dispatcher()) {
        target->dispatchEvent(&event);
    }
    touch->release();
}

void TouchInput::reset() {
    for (Active& active : _active) {
        active.touch->release();
    }
    _active.clear();
}

bool TouchInput::isDown(int64_t pointerId) const {
    return getTouch(pointerId) != nullptr;
}

const Touch* TouchInput::getTouch(int64_t pointerId) const {
    auto it =
        std::find_if(_active.begin(), _active.end(), [pointerId](const Active& a) { return a.pointerId == pointerId; });
    return it == _active.end() ? nullptr : it->touch;
}

} // namespace engine
