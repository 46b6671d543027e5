/*
 * Feeds a target a value that moves linearly between two numbers, labelled with a key.
 */
#include "engine/actions/ActionTween.h"

#include "engine/actions/ActionTweenDelegate.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return autoreleased(new ActionTween(duration, key, from, to));
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Looked up at each start. A target without the interface gets the warning, and the tween then
    // runs its full duration without effect.
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
    if (!_delegate) {
        logAt(LogLevel::Warning, "ActionTween \"%s\": the target takes no tween values", _key.c_str());
    }
}

void ActionTween::update(float t) {
    if (_target && _delegate) {
        // From 10 to 20, progress 0.25 gives 7.5 + 5 = 12.5.
        _delegate->updateTweenAction(_from * (1.0f - t) + _to * t, _key);
    }
}

ActionTween* ActionTween::clone() const {
    return create(_duration, _key, _from, _to);
}

ActionTween* ActionTween::reverse() const {
    return create(_duration, _key, _to, _from);
}

} // namespace engine
