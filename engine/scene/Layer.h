#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-screen node that screens are built on; its origin sits at its position whatever the anchor.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer() = default;
    bool init() override;
};

// A layer filled with one colour (masks, fades); its opacity is the colour's alpha.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);

    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace engine
