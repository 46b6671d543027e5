#include "headless/ScriptInput.h"

#include "engine/app/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/TextInput.h"
#include "engine/events/TouchInput.h"
#include "engine/scene/Director.h"

bool sendScriptInput(const ScriptCommand& c, engine::TouchInput& touches, engine::Application& app,
                     const std::function<void(int)>& step) {
    using Kind = ScriptCommand::Kind;
    switch (c.kind) {
    case Kind::Wait:
        step(c.frames);
        return true;
    case Kind::Tap:
        touches.pointerDown(c.finger, c.from);
        touches.pointerUp(c.finger, c.from);
        return true;
    case Kind::Down:
        touches.pointerDown(c.finger, c.from);
        return true;
    case Kind::Move:
        touches.pointerMove(c.finger, c.from);
        return true;
    case Kind::Up:
        touches.pointerUp(c.finger, c.from);
        return true;
    case Kind::Drag:
        touches.pointerDown(c.finger, c.from);
        for (int i = 1; i <= c.frames; ++i) {
            step(1);
            touches.pointerMove(c.finger, c.from.lerp(c.to, static_cast<float>(i) / c.frames));
        }
        touches.pointerUp(c.finger, c.to);
        return true;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        engine::EventKeyboard event(static_cast<engine::EventKeyboard::KeyCode>(c.keyCode), c.kind == Kind::KeyDown);
        engine::Director::getInstance().getEventDispatcher()->dispatchEvent(&event);
        return true;
    }
    case Kind::Text:
        engine::TextInput::insertText(c.argument);
        return true;
    case Kind::Background:
        touches.cancelAll();
        app.applicationDidEnterBackground();
        return true;
    case Kind::Foreground:
        app.applicationWillEnterForeground();
        return true;
    case Kind::Shot:
    case Kind::Quit:
        return false;
    }
    return false;
}
