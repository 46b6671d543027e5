/*
 * Draws a picture as a nine-slice, whose corners keep their size while edges and centre stretch to
 * the content size, or simply stretched when slicing is off. The cap insets become four margins
 * that updateInsets() keeps within the picture, and updateQuads() cuts the frame's pixels along
 * them into at most nine quads in node space. Changes to frame, insets, size or mode only set
 * _quadsDirty; getQuads() rebuilds on the next request. Colour, opacity and transform are applied
 * in draw(), so changing them leaves the stored quads valid.
 */
#include "engine/sprites/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureRegion.h"

#include <algorithm>

namespace engine {

namespace {

// Slice boundaries along one axis: positions in the original picture and where they land in the content box.
struct Axis {
    float source[4];
    float target[4];

    // Maps linearly within one slice. A slice of zero span would divide by zero; updateQuads()
    // skips those before calling.
    float map(int slice, float s) const {
        const float span = source[slice + 1] - source[slice];
        return target[slice] + (s - source[slice]) * (target[slice + 1] - target[slice]) / span;
    }
};

// With a 30 wide picture, insets of 10 and a size of 100, the source cuts 0, 10, 20, 30 land at 0,
// 10, 90, 100.
Axis sliced(float original, float lowInset, float highInset, float size) {
    Axis axis{{0.0f, lowInset, original - highInset, original}, {0.0f, lowInset, size - highInset, size}};
    // Too small for both caps: they shrink in proportion and the middle vanishes. Insets of 10 and
    // 10 in a size of 10 give k = 0.5 and cuts at 0, 5, 5, 10.
    if (lowInset + highInset > size) {
        const float k = size / (lowInset + highInset);
        axis.target[1] = axis.target[2] = lowInset * k;
    }
    return axis;
}

Axis stretched(float original, float size) {
    // The outer slices have no extent, so the whole picture falls into the middle one and yields a
    // single quad at most.
    return Axis{{0.0f, 0.0f, original, original}, {0.0f, 0.0f, size, size}};
}

} // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(std::string_view filename, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        return nullptr;
    }
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, Rect{Vec2::ZERO, texture->getContentSize()}),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        return nullptr;
    }
    Scale9Sprite* sprite = create();
    sprite->setSpriteFrame(frame, capInsets);
    return sprite;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(std::string_view name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logAt(LogLevel::Warning, "nine-slice sprite: no sprite frame \"%.*s\"", static_cast<int>(name.size()),
              name.data());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) {
        _frame->release();
    }
    if (_programState) {
        _programState->release();
    }
}

bool Scale9Sprite::init() {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        return false;
    }
    // Retained first so that setting the current frame again cannot destroy it.
    frame->retain();
    if (_frame) {
        _frame->release();
    }
    _frame = frame;
    _originalSize = frame->getOriginalSize();
    _capInsets = capInsets;
    updateInsets();
    // Until setContentSize() is called, the sprite takes each new frame's size. Going through Node
    // skips the override, which would mark the size as chosen by the caller.
    if (!_preferredSizeSet) {
        Node::setContentSize(_originalSize);
    }
    _quadsDirty = true;
    return true;
}

void Scale9Sprite::updateInsets() {
    const float w = _originalSize.width, h = _originalSize.height;
    // An empty rectangle at the origin stands for no insets given and splits the picture into
    // thirds.
    if (_capInsets.size.width <= 0.0f && _capInsets.size.height <= 0.0f && _capInsets.origin == Vec2::ZERO) {
        _left = _right = w / 3.0f;
        _top = _bottom = h / 3.0f;
    } else {
        _left = std::clamp(_capInsets.origin.x, 0.0f, w);
        _top = std::clamp(_capInsets.origin.y, 0.0f, h);
        // The far insets get only what the near ones leave, so the cuts never cross. In a 30 wide
        // picture, a rectangle from 10 to 20 gives left 10 and right 10.
        _right = std::clamp(w - _capInsets.getMaxX(), 0.0f, w - _left);
        _bottom = std::clamp(h - _capInsets.getMaxY(), 0.0f, h - _top);
    }
    _quadsDirty = true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    _capInsets = capInsets;
    updateInsets();
}

void Scale9Sprite::setInsetLeft(float inset) {
    const float right = _right;
    // The width is chosen so that the right edge stays put: with 30 wide, right 10 and a new inset
    // of 12, it is 8 and ends at 20.
    setCapInsets(Rect{inset, _top, _originalSize.width - inset - right, _originalSize.height - _top - _bottom});
}

void Scale9Sprite::setInsetTop(float inset) {
    const float bottom = _bottom;
    setCapInsets(Rect{_left, inset, _originalSize.width - _left - _right, _originalSize.height - inset - bottom});
}

void Scale9Sprite::setInsetRight(float inset) {
    setCapInsets(Rect{_left, _top, _originalSize.width - _left - inset, _originalSize.height - _top - _bottom});
}

void Scale9Sprite::setInsetBottom(float inset) {
    setCapInsets(Rect{_left, _top, _originalSize.width - _left - _right, _originalSize.height - _top - inset});
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(Size{std::max(0.0f, size.width), std::max(0.0f, size.height)});
    _preferredSizeSet = true;
    _quadsDirty = true;
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    _quadsDirty = true;
}

void Scale9Sprite::setGLProgramState(GLProgramState* state) {
    if (state) {
        state->retain();
    }
    if (_programState) {
        _programState->release();
    }
    _programState = state;
}

void Scale9Sprite::updateQuads() const {
    _quads.clear();
    _quadsDirty = false;
    if (!_frame) {
        return;
    }
    const Size original = _originalSize;
    const Rect rect = _frame->getRect();
    const float w = rect.size.width, h = rect.size.height;
    // Where the trimmed pixels lie inside the original picture.
    const float x0 = (original.width - w) * 0.5f + _frame->getOffset().x;
    // The offset is measured between centres: a picture 100 high, trimmed to 60 with offset 5,
    // starts at 20 + 5 = 25.
    const float y0 = (original.height - h) * 0.5f + _frame->getOffset().y;
    const TextureRegion region(_frame->getTexture(), _frame->getRectInPixels(), _frame->isRotated());
    const Axis ax = _scale9Enabled ? sliced(original.width, _left, _right, _contentSize.width)
                                   : stretched(original.width, _contentSize.width);
    // Content y runs upwards, so the bottom inset is the low one here.
    const Axis ay = _scale9Enabled ? sliced(original.height, _bottom, _top, _contentSize.height)
                                   : stretched(original.height, _contentSize.height);
    constexpr float kEpsilon = 1e-4f;
    for (int row = 0; row < 3; ++row) {
        // Each slice is cut down to the trimmed rectangle, so the trimmed margins give no quad
        // while target positions still follow the untrimmed picture.
        const float t0 = std::max(ay.source[row], y0), t1 = std::min(ay.source[row + 1], y0 + h);
        if (t1 - t0 <= kEpsilon || ay.target[row + 1] - ay.target[row] <= kEpsilon) {
            continue;
        }
        for (int column = 0; column < 3; ++column) {
            const float s0 = std::max(ax.source[column], x0), s1 = std::min(ax.source[column + 1], x0 + w);
            if (s1 - s0 <= kEpsilon || ax.target[column + 1] - ax.target[column] <= kEpsilon) {
                continue;
            }
            std::array<QuadVertex, 4> quad{};
            for (int i = 0; i < 4; ++i) {
                const float s = (i & 1) ? s1 : s0;
                const float t = (i >> 1) ? t1 : t0;
                quad[i].x = ax.map(column, s);
                quad[i].y = ay.map(row, t);
                region.uv(s - x0, t - y0, quad[i].u, quad[i].v);
            }
            _quads.push_back(quad);
        }
    }
}

const std::vector<std::array<QuadVertex, 4>>& Scale9Sprite::getQuads() const {
    if (_quadsDirty) {
        updateQuads();
    }
    return _quads;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const auto& quads = getQuads();
    if (quads.empty()) {
        return;
    }
    const unsigned a = _displayedOpacity;
    // Colour is premultiplied by opacity, rounding down: 200 at opacity 128 gives 25600 / 255 =
    // 100.
    const Color4B color{static_cast<uint8_t>(_displayedColor.r * a / 255),
                        static_cast<uint8_t>(_displayedColor.g * a / 255),
                        static_cast<uint8_t>(_displayedColor.b * a / 255), static_cast<uint8_t>(a)};
    QuadCommand command;
    // _frame is not null here, because without one the quads are empty.
    command.texture = _frame->getTexture();
    command.programState = _programState;
    command.blend = _blend;
    for (const auto& quad : quads) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = transform.apply(Vec2{quad[i].x, quad[i].y});
            command.quad[i] = QuadVertex{p.x, p.y, color, quad[i].u, quad[i].v};
        }
        renderer.submit(command);
    }
}

} // namespace engine
