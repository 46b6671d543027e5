/*
 * Sizes layers to the design area and, for the coloured kind, draws one quad over the content
 * size. Layer::init sets the defaults and initWithColor then overrides the size, so that order
 * matters.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    // Unscaled, the position places the lower-left corner, while scale and rotation still pivot on
    // the middle: a 640x360 layer at (0, 0) scaled by 0.5 has its corner at (160, 90).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    setContentSize(Size{width, height});
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    QuadCommand command;
    command.blend = _blend;
    // The displayed values already include what parents cascade down, so a fading parent that
    // cascades opacity fades this quad too.
    const Color4B color{_displayedColor, _displayedOpacity};
    const float w = _contentSize.width, h = _contentSize.height;
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = transform.apply(corners[i]);
        command.quad[i] = QuadVertex{p.x, p.y, color, 0.0f, 0.0f};
    }
    renderer.submit(command);
}

} // namespace engine
