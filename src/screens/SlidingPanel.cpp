/*
 * Slides a panel between its open position and a closed x at the same height, with the panel's
 * current x, not a stored flag, choosing the direction.
 */
#include "screens/SlidingPanel.h"

#include "engine/actions/MoveTo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace Koboru {

namespace {
constexpr engine::Vec2 kToggleAnchor{0.0f, 0.5f};
}

void SlidingPanel::Toggle(engine::Node* panel, engine::ui::Button* toggle, const engine::Vec2& open, float closedX) {
    using namespace sliding_panel;
    if (!panel) {
        return;
    }
    // With open.x 500 and closedX 640, a panel at 500 closes, while one at 640 or caught at 570
    // opens.
    const bool opening = panel->getPositionX() != open.x;
    const engine::Vec2 target = opening ? open : engine::Vec2{closedX, open.y};
    // Two slides would compete for the position; stopping by tag leaves the panel's other actions
    // running.
    panel->stopActionByTag(kSlideActionTag);
    engine::Action* slide = engine::MoveTo::create(kSlideSeconds, target);
    slide->setTag(kSlideActionTag);
    panel->runAction(slide);
    if (toggle) {
        const char* picture = opening ? kCloseImage : kOpenImage;
        toggle->loadTextures(picture, picture, {}, engine::ui::TextureResType::PLIST);
    }
}

engine::ui::Button* SlidingPanel::CreateToggle(const engine::Vec2& position) {
    using namespace sliding_panel;
    engine::ui::Button* toggle =
        engine::ui::Button::create(kCloseImage, kCloseImage, {}, engine::ui::TextureResType::PLIST);
    toggle->setAnchorPoint(kToggleAnchor);
    toggle->setPosition(position);
    return toggle;
}

} // namespace Koboru
