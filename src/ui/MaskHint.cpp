/*
 * Darkens the screen around one rectangle and waits for a touch inside it. Four shades and the
 * cursor hang on one transparent container, and the touch test uses that container's coordinates,
 * so drawing and testing agree on where the opening is. A touch inside leads to Finish, which can
 * also be called directly and which marks the hint finished, runs the callback and removes the
 * hint.
 */
#include "ui/MaskHint.h"

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>

namespace {

engine::Sprite* blackRect(float x, float y, float width, float height, uint8_t opacity) {
    engine::Sprite* sprite = engine::Sprite::create();
    // A rectangle reaching past the screen would give a negative size; it simply covers nothing on that side.
    sprite->setTextureRect(engine::Rect{0.0f, 0.0f, std::max(width, 0.0f), std::max(height, 0.0f)});
    sprite->setColor(engine::Color3B::BLACK);
    sprite->setOpacity(opacity);
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(x, y);
    return sprite;
}

} // namespace

MaskHint* MaskHint::create(const engine::Rect& rect) {
    auto* hint = new MaskHint();
    // The hint is not yet in the autorelease pool here, so a failed one must be deleted by hand.
    if (!hint->init(rect)) {
        delete hint;
        return nullptr;
    }
    hint->autorelease();
    return hint;
}

bool MaskHint::init(const engine::Rect& rect) {
    if (!Layer::init()) {
        return false;
    }
    using namespace mask_hint;
    _rect = rect;
    const float minX = rect.getMinX(), maxX = rect.getMaxX(), minY = rect.getMinY(), maxY = rect.getMaxY();
    const float width = rect.size.width;

    _container = blackRect(0.0f, 0.0f, kScreenWidth, kScreenHeight, 0);
    // Anchoring the 640 by 360 container at its middle and placing it at (320, 180) keeps its
    // lower left corner on the layer's origin, so the shades can use screen positions, while any
    // scaling happens about the centre.
    _container->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _container->setPosition(kScreenWidth / 2.0f, kScreenHeight / 2.0f);
    addChild(_container);

    // The shades meet without overlapping, since overlapping ones would look darker. For a
    // rectangle at (100, 50) sized 80 by 40, the left one is 100 wide, the right one starts at 180
    // and is 460 wide, the lower one is 80 by 50, and the upper one starts at 90 and is 270 high.
    _shades[0] = blackRect(0.0f, 0.0f, minX, kScreenHeight, kShadeOpacity);
    _shades[1] = blackRect(maxX, 0.0f, kScreenWidth - maxX, kScreenHeight, kShadeOpacity);
    _shades[2] = blackRect(minX, 0.0f, width, minY, kShadeOpacity);
    _shades[3] = blackRect(minX, maxY, width, kScreenHeight - maxY, kShadeOpacity);
    for (engine::Sprite* shade : _shades) {
        _container->addChild(shade);
    }

    if (engine::SpriteFrameCache::getInstance().getSpriteFrameByName(kCursorFrame)) {
        _cursor = engine::Sprite::createWithSpriteFrameName(kCursorFrame);
    }
    if (_cursor) {
        _cursor->setPosition(rect.getMidX(), rect.getMidY() - kCursorDrop);
        // The two moves cancel out, so the cursor does not drift however long it repeats.
        _cursor->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(kCursorBobSeconds, engine::Vec2{0.0f, kCursorBob}),
                                     engine::MoveBy::create(kCursorBobSeconds, engine::Vec2{0.0f, -kCursorBob}))));
        _container->addChild(_cursor);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // A finished hint that still receives a touch lets it pass instead of swallowing it.
        if (_finished) {
            return false;
        }
        if (!_rect.containsPoint(_container->convertToNodeSpace(touch->getLocation()))) {
            return true;
        }
        Finish();
        return false;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _container);
    return true;
}

void MaskHint::Finish() {
    if (_finished) {
        return;
    }
    // Set before the callback, so a callback that calls Finish again returns at once and does not
    // recurse.
    _finished = true;
    // The parent may hold the only reference; the callback and the removal both still need the hint.
    const engine::RefPtr<MaskHint> self(this);
    if (_finishCallBack) {
        _finishCallBack(this);
    }
    removeFromParent();
}
