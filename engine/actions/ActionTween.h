#pragma once

#include "engine/actions/ActionInterval.h"

#include <string>

namespace engine {

class ActionTweenDelegate;

// Drives a value from one number to another over the duration and hands it, with a key naming what it is for,
// to the target's ActionTweenDelegate (a music volume, a counter). A target that is no delegate is left alone.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionTween* clone() const override;
    ActionTween* reverse() const override;

    const std::string& getKey() const { return _key; }

protected:
    ActionTween(float duration, const std::string& key, float from, float to)
        : ActionInterval(duration), _key(key), _from(from), _to(to) {}

    std::string _key;
    float _from;
    float _to;
    ActionTweenDelegate* _delegate = nullptr;
};

} // namespace engine
