#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine::ui {

// One choice of a Menu: a box (its content size) that the menu selects while a finger is on it and activates
// when the finger lifts on it, calling the item's callback. A disabled item is never selected. Anchored at its
// middle.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback callback) { _callback = std::move(callback); }

protected:
    MenuItem() = default;
    bool init() override;

    bool _selected = false;
    bool _enabled = true;
    Callback _callback;
};

} // namespace engine::ui
