#pragma once

#include "engine/base/Vec2.h"
#include "engine/events/EventKeyboard.h"

namespace engine::testing {

// Input for tests, through the same path a host uses (engine::TouchInput) into the Director's dispatcher. One
// finger: a touch goes down, moves and goes up at design points; its start and previous locations are tracked.
// resetEngine() forgets a touch left down.
void touchDown(float x, float y);
void touchMove(float x, float y);
void touchUp(float x, float y);
// Cancels the touch that is down, if any.
void touchCancel();
// Down then up at one point.
void tap(float x, float y);
void tap(const Vec2& point);
// Down at the start, `steps` moves along the straight line, up at the end.
void drag(const Vec2& from, const Vec2& to, int steps = 4);
bool isTouchDown();

void keyDown(EventKeyboard::KeyCode code);
void keyUp(EventKeyboard::KeyCode code);
// Down then up.
void keyPress(EventKeyboard::KeyCode code);

} // namespace engine::testing
