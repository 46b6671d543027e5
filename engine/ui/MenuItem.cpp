/*
 * Keeps an item's selected and enabled flags and runs its callback; derived items override the
 * virtual methods to change what they show.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine::ui {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->init();
    item->_callback = std::move(callback);
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        // The callback may remove the menu and this item with it.
        const RefPtr<MenuItem> keep(this);
        // Calling a copy lets the callback replace itself through setCallback without destroying
        // the function being run.
        Callback callback = _callback;
        callback(this);
    }
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
    // _enabled is already false here, so an override of unselected sees the new state.
    if (!enabled && _selected) {
        unselected();
    }
}

} // namespace engine::ui
