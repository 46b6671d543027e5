#pragma once

#include <string>

namespace engine {

// Implemented by a node that wants ActionTween's values: the tween calls updateTweenAction with its current
// value and its key every frame it runs.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

} // namespace engine
