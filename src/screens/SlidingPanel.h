#pragma once

#include "engine/base/Vec2.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
} // namespace engine

namespace sliding_panel {
constexpr float kSlideSeconds = 0.3f;
constexpr const char* kCloseImage = "ui-close.png"; // shown while the panel is open: pressing it closes
constexpr const char* kOpenImage = "ui-open.png";
// Tag of the slide, so a press during a slide replaces it.
constexpr int kSlideActionTag = 0x51DE;
} // namespace sliding_panel

namespace Koboru {

// The toggle of the panels that slide off the right edge (the home room's toolbar, the editor's tool panel).
class SlidingPanel {
public:
    // Slides `panel` to `open` unless it stands exactly there, else to (closedX, open.y); the toggle then shows
    // the picture of what its next press does. The panel's position at the press decides, so a press during a
    // slide turns the panel back.
    static void Toggle(engine::Node* panel, engine::ui::Button* toggle, const engine::Vec2& open, float closedX);
    // The toggle button as both panels place it: "ui-close.png" normal and pressed.
    static engine::ui::Button* CreateToggle(const engine::Vec2& position);
};

} // namespace Koboru
