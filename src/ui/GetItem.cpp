/*
 * Shows an award over a full-screen mask and goes away at the first touch. The setters each make a
 * node and pass it through addCentred, so calling several stacks their nodes at the same point
 * instead of replacing one another. The touch listener sits on the mask and drives the ending:
 * Finish runs the callback, then the pop-up leaves its parent.
 */
#include "ui/GetItem.h"

#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/ParticleSystemQuad.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

GetItem* GetItem::create() {
    auto* popup = new GetItem();
    popup->init();
    popup->autorelease();
    return popup;
}

bool GetItem::init() {
    if (!Layer::init()) {
        return false;
    }
    _mask = Util::GetFullMaskOnlySprite();
    addChild(_mask, 0);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        // The parent may hold the only reference, and the callback may drop it.
        const engine::RefPtr<GetItem> self(this);
        // The callback runs before the removal, so it still finds the pop-up in the scene.
        Finish();
        removeFromParent();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _mask);
    return true;
}

void GetItem::addCentred(engine::Node* node) {
    if (!node) {
        return;
    }
    node->setPosition(get_item::kCentreX, get_item::kCentreY);
    addChild(node);
}

void GetItem::addAwardEffect() {
    addCentred(engine::ParticleSystemQuad::create(get_item::kAwardEffect));
}

void GetItem::setSpriteFrameName(const std::string& name) {
    // Looked up beforehand so that a wrong name is logged and adds nothing.
    if (!engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
        engine::logAt(engine::LogLevel::Warning, "award: no sprite frame \"%s\"", name.c_str());
        return;
    }
    addCentred(engine::Sprite::createWithSpriteFrameName(name));
}

void GetItem::setSpriteFile(const std::string& file) {
    // A null sprite is dropped by addCentred, here without a log line.
    addCentred(engine::Sprite::create(file));
}

void GetItem::Finish() {
    if (_finishCallBack) {
        _finishCallBack(this);
    }
}
