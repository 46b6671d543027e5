#pragma once

#include "engine/ui/MenuItem.h"

namespace engine::ui {

// A menu item showing one of three nodes (sprites, nine-slice frames with a label on them...): the normal one,
// the selected one while selected and the disabled one while disabled, each falling back to the normal one when
// absent. The item takes the normal node's size; the nodes keep their own anchor and position inside it.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr,
                                  Callback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _images[kNormal]; }
    Node* getSelectedImage() const { return _images[kSelected]; }
    Node* getDisabledImage() const { return _images[kDisabled]; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    enum Slot { kNormal = 0, kSelected = 1, kDisabled = 2 };
    void setImage(Slot slot, Node* image);
    void updateShown();

    Node* _images[3] = {}; // children
};

} // namespace engine::ui
