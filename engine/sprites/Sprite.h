#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprites/TextureRegion.h"

#include <array>
#include <string_view>

namespace engine {

class GLProgram;
class GLProgramState;
class SpriteFrame;
class Texture2D;

// A node that draws one textured quad: a region of a texture (from a file, a texture, a sprite frame or a frame
// name), or, without a texture, a plain rectangle of its colour. Content size is the untrimmed picture size;
// trimmed frames are drawn where the trimmed pixels lay in the original. Colour and opacity are the node's
// displayed ones. Sprites sharing texture, program state and blend batch into one draw call, so text can be built
// of per-letter sprites on one font texture.
class Sprite : public Node {
public:
    static Sprite* create();
    // Null (logged) when the file cannot be loaded.
    static Sprite* create(std::string_view filename);
    // rect in design units, top-left origin inside the texture.
    static Sprite* create(std::string_view filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; null (logged) when the name is unknown.
    static Sprite* createWithSpriteFrameName(std::string_view name);

    // A null texture makes an untextured sprite. A sprite with no rect yet takes the whole texture.
    virtual void setTexture(Texture2D* texture);
    void setTexture(std::string_view filename);
    Texture2D* getTexture() const { return _texture; }

    // Design units, top-left origin inside the texture (for an untextured sprite, only the size counts).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Bottom-left of the drawn quad inside the content box (design units), after trimming offsets and flips.
    const Vec2& getOffsetPosition() const;

    void setSpriteFrame(SpriteFrame* frame);
    // Keeps the current picture (logged) when the name is unknown.
    void setSpriteFrame(std::string_view frameName);
    // The frame shown: the one set, or one made from the texture and rect.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    // Null means the engine's standard position-texture-colour program.
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }
    // A fresh state of the program.
    void setGLProgram(GLProgram* program);

    // The quad in node space (corners bottom-left, bottom-right, top-left, top-right) with its texture
    // coordinates and current colour: what draw() transforms to world space.
    const std::array<QuadVertex, 4>& getQuad() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Sprite() = default;
    ~Sprite() override;
    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    void updateQuad() const;
    Color4B vertexColor() const;

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    GLProgramState* _programState = nullptr;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;

    Rect _rect;
    Rect _rectInPixels;
    bool _rectRotated = false;
    Vec2 _unflippedOffset; // the frame's trimming offset, design units
    Size _untrimmedSize;
    mutable Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;

    mutable std::array<QuadVertex, 4> _quad{};
    mutable bool _quadDirty = true;
};

} // namespace engine
