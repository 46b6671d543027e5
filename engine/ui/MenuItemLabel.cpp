/*
 * Shows selection by scaling the label and disabling by recolouring it, while the base class keeps
 * the flags.
 */
#include "engine/ui/MenuItemLabel.h"

namespace engine::ui {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    item->init();
    item->setCallback(std::move(callback));
    item->setLabel(label);
    item->autorelease();
    return item;
}

void MenuItemLabel::setLabel(Node* label) {
    if (_label) {
        removeChild(_label, true);
    }
    _label = label;
    if (!label) {
        setContentSize(Size::ZERO);
        return;
    }
    const Size size = label->getContentSize();
    // With its anchor and position both at the middle, the label grows evenly on all sides when
    // selected() scales it.
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(label);
    setContentSize(size);
    _enabledColor = label->getColor();
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    if (_label) {
        _label->setScale(kSelectedScale);
    }
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (_label) {
        _label->setScale(1.0f);
    }
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Compared before the base call changes _enabled: disabling twice would otherwise save the
    // disabled colour as the one to restore.
    if (_label && enabled != _enabled) {
        if (!enabled) {
            _enabledColor = _label->getColor();
        }
        _label->setColor(enabled ? _enabledColor : _disabledColor);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine::ui
