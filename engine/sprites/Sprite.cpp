/*
 * Turns a region of a texture into four coloured corners and submits them to the renderer. The
 * factories and setters fill one set of cached values (region in design units and in pixels,
 * trimming offset, untrimmed size) and mark the quad dirty; positions and texture coordinates are
 * rebuilt when getQuad() or getOffsetPosition() next asks for them. Colour stays out of that cache
 * and is written on each getQuad(). The texture has to be in place before the rect, because the
 * pixel region is worked out from that texture's content scale. Texture, frame and program state
 * are retained while held.
 */
#include "engine/sprites/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace engine {

namespace {

// The new object is retained before the old one is released, so assigning what the slot already
// holds cannot free it in between. Either side may be null; assigning null just drops the
// reference.
template <typename T> void assign(T*& slot, T* value) {
    if (value) {
        value->retain();
    }
    if (slot) {
        slot->release();
    }
    slot = value;
}

// Without a valid texture the scale is 1, so design units and pixels coincide.
float pixelsPerUnit(const Texture2D* texture) {
    return texture && texture->isValid() ? texture->getContentScale() : 1.0f;
}

} // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(std::string_view filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(std::string_view filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // A null texture gives a zero rect, and draw() submits nothing for an empty rect.
    const Size size = texture ? texture->getContentSize() : Size::ZERO;
    return createWithTexture(texture, Rect{Vec2::ZERO, size});
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    sprite->initWithTexture(texture, rect, rotated);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return nullptr;
    }
    auto* sprite = new Sprite();
    sprite->initWithSpriteFrame(frame);
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(std::string_view name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logAt(LogLevel::Warning, "sprite: no sprite frame \"%.*s\"", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::~Sprite() {
    assign(_texture, static_cast<Texture2D*>(nullptr));
    assign(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
    assign(_programState, static_cast<GLProgramState*>(nullptr));
}

bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    assign(_texture, texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// initWithTexture() sets up the node and the middle anchor; setSpriteFrame() then adds the
// trimming offset, the original size and the frame's own anchor if it has one. The frame must not
// be null here: it is read before setSpriteFrame() gets to check it.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated());
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) {
        return;
    }
    assign(_texture, texture);
    // The old frame no longer describes the picture, so getSpriteFrame() must build one from the
    // new texture instead.
    assign(_spriteFrame, static_cast<SpriteFrame*>(nullptr));
    if (texture && (_rect.size.width <= 0.0f || _rect.size.height <= 0.0f)) {
        setTextureRect(Rect{Vec2::ZERO, texture->getContentSize()});
    }
    _quadDirty = true;
}

void Sprite::setTexture(std::string_view filename) {
    setTexture(TextureCache::getInstance().addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    // An offset left by an earlier trimmed frame would shift the new region inside the content
    // box.
    _unflippedOffset = Vec2::ZERO;
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    const float s = pixelsPerUnit(_texture);
    // At a content scale of 2, a 30 x 40 rect at (10, 20) becomes 60 x 80 pixels at (20, 40).
    _rectInPixels = Rect{rect.origin * s, rect.size * s};
    _untrimmedSize = untrimmedSize;
    setContentSize(untrimmedSize);
    _quadDirty = true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return;
    }
    // This extra reference keeps the frame alive through the calls below, until the sprite holds
    // its own.
    frame->retain();
    if (frame->getTexture() != _texture) {
        assign(_texture, frame->getTexture());
    }
    _unflippedOffset = frame->getOffset();
    _rect = frame->getRect();
    _rectInPixels = frame->getRectInPixels();
    _rectRotated = frame->isRotated();
    _untrimmedSize = frame->getOriginalSize();
    setContentSize(_untrimmedSize);
    // A frame without a pivot leaves the sprite's current anchor alone.
    if (frame->hasAnchorPoint()) {
        setAnchorPoint(frame->getAnchorPoint());
    }
    assign(_spriteFrame, frame);
    frame->release();
    _quadDirty = true;
}

void Sprite::setSpriteFrame(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        logAt(LogLevel::Warning, "sprite: no sprite frame \"%.*s\"", static_cast<int>(frameName.size()),
              frameName.data());
        return;
    }
    setSpriteFrame(frame);
}

// A frame built here is autoreleased and not stored in the sprite, so a caller that wants to keep
// it must retain it. Offset and size are scaled back up because the factory takes pixels.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (_spriteFrame) {
        return _spriteFrame;
    }
    return SpriteFrame::createWithTextureInPixels(_texture, _rectInPixels, _rectRotated,
                                                  _unflippedOffset * pixelsPerUnit(_texture),
                                                  _untrimmedSize * pixelsPerUnit(_texture));
}

// Compares by content, not by pointer: two frame objects with the same texture, pixel region,
// rotation and offset both count as displayed. The original size is not compared.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture && frame->getRectInPixels() == _rectInPixels &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX != flipped) {
        _flippedX = flipped;
        _quadDirty = true;
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) {
        _flippedY = flipped;
        _quadDirty = true;
    }
}

void Sprite::setGLProgramState(GLProgramState* state) {
    assign(_programState, state);
}

void Sprite::setGLProgram(GLProgram* program) {
    setGLProgramState(GLProgramState::create(program));
}

// Integer division rounds down: at opacity 128 a red of 200 becomes 200 * 128 / 255 = 100.
Color4B Sprite::vertexColor() const {
    // Textures hold premultiplied pixels, so the vertex colour is premultiplied too.
    const unsigned a = _displayedOpacity;
    return Color4B{static_cast<uint8_t>(_displayedColor.r * a / 255), static_cast<uint8_t>(_displayedColor.g * a / 255),
                   static_cast<uint8_t>(_displayedColor.b * a / 255), static_cast<uint8_t>(a)};
}

void Sprite::updateQuad() const {
    const float w = _rect.size.width, h = _rect.size.height;
    const Vec2 offset{_flippedX ? -_unflippedOffset.x : _unflippedOffset.x,
                      _flippedY ? -_unflippedOffset.y : _unflippedOffset.y};
    // The offset runs from centre to centre, so the region is first centred in the untrimmed box
    // and then shifted. A 60-wide region of a 100-wide picture with offset 5 starts at 20 + 5 =
    // 25; flipped, it starts at 20 - 5 = 15, the mirror image inside the same box.
    _offsetPosition = Vec2{(_untrimmedSize.width - w) * 0.5f + offset.x, (_untrimmedSize.height - h) * 0.5f + offset.y};
    const bool textured = _texture && _texture->isValid();
    const TextureRegion region(_texture, _rectInPixels, _rectRotated);
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of the index picks the column and bit 1 the row: corner 2 is (0, 1), top-left.
        const int cx = i & 1, cy = i >> 1;
        QuadVertex& vertex = _quad[i];
        vertex.x = _offsetPosition.x + cx * w;
        vertex.y = _offsetPosition.y + cy * h;
        // A flip leaves the corner where it is and mirrors the point it samples: flipped in x, the
        // left corners of a 60-wide region sample at 60 and the right ones at 0.
        const float sx = (_flippedX ? 1 - cx : cx) * w;
        const float sy = (_flippedY ? 1 - cy : cy) * h;
        if (textured) {
            region.uv(sx, sy, vertex.u, vertex.v);
        } else {
            // An empty rect would divide by zero here. v runs downwards, so the top corners get 0.
            vertex.u = w > 0.0f ? sx / w : 0.0f;
            vertex.v = h > 0.0f ? 1.0f - sy / h : 0.0f;
        }
    }
    _quadDirty = false;
}

const Vec2& Sprite::getOffsetPosition() const {
    if (_quadDirty) {
        updateQuad();
    }
    return _offsetPosition;
}

const std::array<QuadVertex, 4>& Sprite::getQuad() const {
    if (_quadDirty) {
        updateQuad();
    }
    const Color4B color = vertexColor();
    // Written on every call, so a change of colour or opacity need not mark the quad dirty.
    for (QuadVertex& vertex : _quad) {
        vertex.color = color;
    }
    return _quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_rect.size.width <= 0.0f || _rect.size.height <= 0.0f) {
        return;
    }
    const std::array<QuadVertex, 4>& local = getQuad();
    QuadCommand command;
    command.texture = _texture;
    command.programState = _programState;
    command.blend = _blend;
    for (int i = 0; i < 4; ++i) {
        // Works on a copy, so the cached quad stays in node space and can be reused under another
        // transform.
        QuadVertex vertex = local[i];
        const Vec2 p = transform.apply(Vec2{vertex.x, vertex.y});
        vertex.x = p.x;
        vertex.y = p.y;
        command.quad[i] = vertex;
    }
    renderer.submit(command);
}

} // namespace engine
