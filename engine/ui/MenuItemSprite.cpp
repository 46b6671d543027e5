/*
 * Shows one of up to three child nodes according to the item's state. Setting an image or changing
 * a flag ends in updateShown, which works out the choice afresh from the flags and the nodes
 * present, so no separate record of the shown node is kept.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine::ui {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    item->init();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->autorelease();
    return item;
}

void MenuItemSprite::setImage(Slot slot, Node* image) {
    // Setting the same node again must not remove it with cleanup and add it back.
    if (image == _images[slot]) {
        return;
    }
    if (_images[slot]) {
        removeChild(_images[slot], true);
    }
    _images[slot] = image;
    if (image) {
        addChild(image);
    }
    // Only the normal node sizes the item, so the touch area stays the same when another node is
    // shown.
    if (slot == kNormal) {
        setContentSize(image ? image->getContentSize() : Size::ZERO);
    }
    updateShown();
}

void MenuItemSprite::setNormalImage(Node* image) {
    setImage(kNormal, image);
}

void MenuItemSprite::setSelectedImage(Node* image) {
    setImage(kSelected, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    setImage(kDisabled, image);
}

void MenuItemSprite::updateShown() {
    Slot shown = kNormal;
    // A disabled item without a disabled node stays on kNormal, even if a selected node exists.
    if (!_enabled && _images[kDisabled]) {
        shown = kDisabled;
    } else if (_enabled && _selected && _images[kSelected]) {
        shown = kSelected;
    }
    for (int slot = kNormal; slot <= kDisabled; ++slot) {
        if (_images[slot]) {
            _images[slot]->setVisible(slot == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShown();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // The base call reaches updateShown through unselected only if the item was selected, so the
    // other cases need this call.
    updateShown();
}

} // namespace engine::ui
