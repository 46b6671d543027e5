/*
 * Carries out one script command by calling the engine the way a player's input would. Commands
 * that take time run their frames through the caller's step function, and the caller counts those
 * frames for the recorder, so a wait is not recorded here. Input is recorded before it is sent,
 * and a shot or quit is handed back to the caller by returning false.
 */
#include "headless/ScriptInput.h"

#include "engine/app/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TextInput.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"
#include "headless/InputRecorder.h"

namespace {

// The touch input, each call also told to the recorder when there is one.
class RecordedTouches {
public:
    RecordedTouches(engine::TouchInput& touches, InputRecorder* recorder) : _touches(touches), _recorder(recorder) {}
    void down(int finger, engine::Vec2 at) {
        if (_recorder) {
            _recorder->down(finger, at);
        }
        _touches.pointerDown(finger, at);
    }
    void move(int finger, engine::Vec2 at) {
        if (_recorder) {
            _recorder->move(finger, at);
        }
        _touches.pointerMove(finger, at);
    }
    void up(int finger, engine::Vec2 at) {
        if (_recorder) {
            _recorder->up(finger, at);
        }
        _touches.pointerUp(finger, at);
    }

private:
    engine::TouchInput& _touches;
    InputRecorder* _recorder;
};

} // namespace

// While a text is being edited, a press of backspace or enter edits it and goes no further.
// Releases and other keys are dispatched as key events, so a listener can see a release whose
// press it never got.
void sendKey(int keyCode, bool pressed) {
    using engine::EventKeyboard;
    const auto code = static_cast<EventKeyboard::KeyCode>(keyCode);
    if (pressed && engine::TextInput::isActive()) {
        if (code == EventKeyboard::KeyCode::KEY_BACKSPACE) {
            engine::TextInput::deleteBackward();
            return;
        }
        if (code == EventKeyboard::KeyCode::KEY_ENTER) {
            engine::TextInput::finishEditing();
            return;
        }
    }
    // The event lives on the stack, so it is gone once this call returns.
    EventKeyboard event(code, pressed);
    engine::Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
}

bool sendScriptInput(const ScriptCommand& c, engine::TouchInput& input, engine::Application& app,
                     const std::function<void(int)>& step, InputRecorder* recorder) {
    using Kind = ScriptCommand::Kind;
    RecordedTouches touches(input, recorder);
    switch (c.kind) {
    case Kind::Wait:
        step(c.frames);
        return true;
    case Kind::Tap:
        // Down and up fall in the same frame, with no step between them.
        touches.down(c.finger, c.from);
        touches.up(c.finger, c.from);
        return true;
    case Kind::Down:
        touches.down(c.finger, c.from);
        return true;
    case Kind::Move:
        touches.move(c.finger, c.from);
        return true;
    case Kind::Up:
        touches.up(c.finger, c.from);
        return true;
    case Kind::Drag:
        touches.down(c.finger, c.from);
        // Each move follows a frame of its own. A drag of 4 frames moves to 0.25, 0.5, 0.75 and 1
        // of the way, then lifts without another frame. The recorder gets these single touches,
        // not a drag line.
        for (int i = 1; i <= c.frames; ++i) {
            step(1);
            touches.move(c.finger, c.from.lerp(c.to, static_cast<float>(i) / c.frames));
        }
        touches.up(c.finger, c.to);
        return true;
    case Kind::KeyDown:
    case Kind::KeyUp:
        if (recorder) {
            // Recorded as a key even when the text input takes it, since a replay comes through
            // sendKey and makes the same choice.
            recorder->key(c.keyCode, c.kind == Kind::KeyDown);
        }
        sendKey(c.keyCode, c.kind == Kind::KeyDown);
        return true;
    case Kind::Text:
        if (recorder) {
            recorder->text(c.argument);
        }
        engine::TextInput::insertText(c.argument);
        return true;
    case Kind::Background:
        if (recorder) {
            recorder->background();
        }
        // Held touches are cancelled before the application hears of the background. Only the
        // background line is recorded, because replaying it cancels them again.
        input.cancelAll();
        app.applicationDidEnterBackground();
        return true;
    case Kind::Foreground:
        if (recorder) {
            recorder->foreground();
        }
        app.applicationWillEnterForeground();
        return true;
    case Kind::Shot:
    case Kind::Quit:
        return false;
    }
    return false;
}
