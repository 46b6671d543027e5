/*
 * Builds sprite frames and keeps each measure in both pixels and design units. The factories meet
 * in createWithTextureInPixels(): those given design units multiply by the texture's scale first,
 * and init() divides again to fill the design-unit fields. Both directions must use scaleOf() on
 * the same texture, or the two sets would disagree.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Without a valid texture the director's factor stands in. A factor of zero or less becomes 1,
// since init() divides by the result.
float scaleOf(const Texture2D* texture) {
    if (texture && texture->isValid()) {
        return texture->getContentScale();
    }
    const float factor = Director::getInstance().getContentScaleFactor();
    return factor > 0.0f ? factor : 1.0f;
}

} // namespace

SpriteFrame::~SpriteFrame() {
    if (_texture) {
        _texture->release();
    }
}

void SpriteFrame::init(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels) {
    // Retaining before releasing keeps the texture alive when the same one is set again.
    if (texture) {
        texture->retain();
    }
    if (_texture) {
        _texture->release();
    }
    _texture = texture;
    const float s = scaleOf(texture);
    _rectInPixels = rectInPixels;
    // At a scale of 2, a 60 x 80 pixel region measures 30 x 40 design units.
    _rect = Rect{rectInPixels.origin / s, rectInPixels.size / s};
    _rotated = rotated;
    _offsetInPixels = offsetInPixels;
    _offset = offsetInPixels / s;
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = originalSizeInPixels / s;
}

SpriteFrame* SpriteFrame::create(std::string_view textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    const float s = scaleOf(texture);
    return createWithTextureInPixels(texture, Rect{rect.origin * s, rect.size * s}, rotated, offset * s,
                                     originalSize * s);
}

SpriteFrame* SpriteFrame::createWithTextureInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                    const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
    auto* frame = new SpriteFrame();
    frame->init(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

// The copy shares the texture and holds its own reference to it. The anchor is copied separately
// because init() does not take one.
SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy =
        createWithTextureInPixels(_texture, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->_hasAnchor = _hasAnchor;
    copy->_anchor = _anchor;
    return copy;
}

} // namespace engine
