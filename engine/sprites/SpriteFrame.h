#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <string_view>

namespace engine {

class Texture2D;

// One picture of a sprite sheet: a region of a texture, possibly stored rotated and trimmed of transparent
// borders. The rect is the packed region (top-left origin, y down, unrotated size); the offset is the trimmed
// centre minus the original centre (x right, y up); the original size is the untrimmed picture. Every value exists
// in texture pixels and in design units (pixels divided by the texture's content scale).
class SpriteFrame : public Ref {
public:
    // Rect in design units, untrimmed and unrotated; the file goes through the texture cache.
    static SpriteFrame* create(std::string_view textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    // As a frame list gives them.
    static SpriteFrame* createWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                  const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSize() const { return _originalSize; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // A pivot some frame lists carry (normalised, (0, 0) bottom-left); sprites showing the frame take it.
    bool hasAnchorPoint() const { return _hasAnchor; }
    const Vec2& getAnchorPoint() const { return _anchor; }
    void setAnchorPoint(const Vec2& anchor) {
        _anchor = anchor;
        _hasAnchor = true;
    }

    SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;
    ~SpriteFrame() override;

private:
    void init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
              const Size& originalSizeInPixels);

    Texture2D* _texture = nullptr;
    Rect _rect;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offset;
    Vec2 _offsetInPixels;
    Size _originalSize;
    Size _originalSizeInPixels;
    bool _hasAnchor = false;
    Vec2 _anchor;
};

} // namespace engine
