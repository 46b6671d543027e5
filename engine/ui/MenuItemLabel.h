#pragma once

#include "engine/ui/MenuItem.h"

namespace engine::ui {

// A menu item showing a label (any node): the item takes the label's size; selected, the label grows by
// kSelectedScale around its middle; disabled, it shows the disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kSelectedScale = 1.2f;

    static MenuItemLabel* create(Node* label, Callback callback = {});

    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    Node* _label = nullptr; // child
    Color3B _disabledColor{126, 126, 126};
    Color3B _enabledColor = Color3B::WHITE;
};

} // namespace engine::ui
