#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

namespace engine::ui {

class MenuItem;

// A group of menu items placed around the menu's origin, which starts at the middle of the visible screen. A
// touch that begins on an enabled, visible item is taken (and swallowed): the item under the finger is selected
// as it moves, and the one under it when it lifts is activated. A touch that begins on no item is left to what
// lies behind. Touches are ignored while the menu or an ancestor is hidden, or the menu is disabled.
class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    // Stacks the items top to bottom (left to right), centred on the menu's origin, with the given gap between
    // neighbours' boxes (design units).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selected; }

    void onEnter() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

protected:
    static constexpr float kDefaultPadding = 5.0f;

    Menu() = default;
    ~Menu() override;
    bool init() override;

private:
    std::vector<MenuItem*> items() const;
    MenuItem* itemAt(const Vec2& worldPoint) const;
    bool isShownOnScreen() const;
    void select(MenuItem* item);

    EventListenerTouchOneByOne* _listener = nullptr; // one reference
    MenuItem* _selected = nullptr;                   // a child while set
    bool _enabled = true;
};

} // namespace engine::ui
