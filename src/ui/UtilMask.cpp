/*
 * Makes the black full-stage sprites that go behind pop-ups, and decides what a touch on them
 * does. One helper builds the sprite and another attaches a listener that claims each touch it is
 * offered; the public methods combine the two with a dark or an invisible opacity. The caller adds
 * the returned sprite to the stage.
 */
#include "data/Util.h"

#include "engine/actions/RemoveSelf.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"

#include <cstdint>
#include <functional>

namespace {

namespace mask {
constexpr float kWidth = 640.0f; // design units
constexpr float kHeight = 360.0f;
constexpr uint8_t kDarkOpacity = 200;
constexpr uint8_t kTransparentOpacity = 0;
} // namespace mask

engine::Sprite* makeMaskSprite(uint8_t opacity) {
    engine::Sprite* sprite = engine::Sprite::create();
    // A sprite made without a picture has no extent of its own; the rectangle gives it the size of
    // the stage.
    sprite->setTextureRect(engine::Rect{0.0f, 0.0f, mask::kWidth, mask::kHeight});
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // With the anchor in the middle, (320, 180) makes the sprite cover 0 to 640 across and 0 to
    // 360 up.
    sprite->setPosition(mask::kWidth / 2.0f, mask::kHeight / 2.0f);
    sprite->setColor(engine::Color3B::BLACK);
    sprite->setOpacity(opacity);
    return sprite;
}

// Bound to the mask itself, so it is active exactly while the mask is on the stage and goes with it.
void listenOn(engine::Sprite* sprite, std::function<void(engine::Touch*)> onBegan) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [onBegan = std::move(onBegan)](engine::Touch* touch, engine::Event*) {
        // An empty callback is allowed: the mask then blocks touches and does nothing else.
        if (onBegan) {
            onBegan(touch);
        }
        // Returning true claims the touch, and a claimed touch is swallowed, so listeners behind
        // the mask don't get it. This also holds for a touch that the callback chose to ignore.
        return true;
    };
    sprite->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
}

} // namespace

engine::Sprite* Util::GetFullMask(engine::Node* target, engine::Node* keep) {
    engine::Sprite* sprite = makeMaskSprite(mask::kDarkOpacity);
    // Held, not borrowed: a pop-up torn down some other way must not leave the mask pointing at freed nodes.
    listenOn(sprite, [target = engine::RefPtr<engine::Node>(target),
                      keep = engine::RefPtr<engine::Node>(keep)](engine::Touch* touch) {
        // A touch on the kept node leaves the pop-up open. With no kept node, a touch anywhere on
        // the stage closes it.
        if (keep && keep->getBoundingBox().containsPoint(touch->getLocation())) {
            return;
        }
        // The removal is run as an action on the target, so the node isn't taken out directly from
        // within the touch callback. Without a target the mask only blocks.
        if (target) {
            target->runAction(engine::RemoveSelf::create());
        }
    });
    return sprite;
}

engine::Sprite* Util::GetFullMaskNoRemoveSelf() {
    engine::Sprite* sprite = makeMaskSprite(mask::kDarkOpacity);
    listenOn(sprite, nullptr);
    return sprite;
}

// Opacity 0 hides the sprite but not its listener, so the stage looks unchanged while touches are
// blocked.
engine::Sprite* Util::GetFullTransparentMaskNoRemoveSelf() {
    engine::Sprite* sprite = makeMaskSprite(mask::kTransparentOpacity);
    listenOn(sprite, nullptr);
    return sprite;
}

// No listener is attached, so this mask darkens the stage and lets touches through.
engine::Sprite* Util::GetFullMaskOnlySprite() {
    return makeMaskSprite(mask::kDarkOpacity);
}
