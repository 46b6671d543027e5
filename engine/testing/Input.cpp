/*
 * Turns test calls into engine input by two routes. Touches go through one shared TouchInput under
 * a single finger id, so down, move and up calls build on each other's state; key events are built
 * on the spot and dispatched directly. The tap, drag and keyPress helpers only chain these basic
 * calls and run no frames in between.
 */
#include "engine/testing/Input.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "engine/testing/ResetHooks.h"

#include <algorithm>

namespace engine::testing {

namespace {

constexpr int64_t kFinger = 0;

TouchInput& input() {
    static TouchInput instance;
    // A touch left down by one test must not reach the next one's fresh dispatcher.
    static const bool hooked = (addResetHook([] { instance.reset(); }), true);
    (void)hooked;
    return instance;
}

void dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    // Without a Director the key event is dropped.
    if (const Director* director = Director::peekInstance()) {
        director->getEventDispatcher()->dispatchEvent(&event);
    }
}

} // namespace

void touchDown(float x, float y) {
    input().pointerDown(kFinger, {x, y});
}
void touchMove(float x, float y) {
    input().pointerMove(kFinger, {x, y});
}
void touchUp(float x, float y) {
    input().pointerUp(kFinger, {x, y});
}
void touchCancel() {
    input().pointerCancel(kFinger);
}

void tap(float x, float y) {
    touchDown(x, y);
    touchUp(x, y);
}

void tap(const Vec2& point) {
    tap(point.x, point.y);
}

void drag(const Vec2& from, const Vec2& to, int steps) {
    // Zero or negative steps count as one, which also keeps the division below from dividing by
    // zero.
    steps = std::max(steps, 1);
    touchDown(from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        // From x = 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100, so the touch goes up
        // where the last move left it.
        const Vec2 at = from.lerp(to, static_cast<float>(i) / static_cast<float>(steps));
        touchMove(at.x, at.y);
    }
    touchUp(to.x, to.y);
}

bool isTouchDown() {
    return input().isDown(kFinger);
}

void keyDown(EventKeyboard::KeyCode code) {
    dispatchKey(code, true);
}
void keyUp(EventKeyboard::KeyCode code) {
    dispatchKey(code, false);
}

void keyPress(EventKeyboard::KeyCode code) {
    keyDown(code);
    keyUp(code);
}

} // namespace engine::testing
