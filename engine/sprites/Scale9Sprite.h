#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

class GLProgramState;
class SpriteFrame;

// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the centre along
// both, so a frame picture fits any preferred size. Cap insets are the centre rectangle, in design units inside
// the original (untrimmed) picture with a top-left origin: (15, 15, 150, 150) on a 180 x 180 picture leaves
// 15-unit borders. A zero rectangle means the middle third on each axis. When the preferred size is smaller than
// the two borders of an axis, the borders shrink in proportion and the centre vanishes. Content size is the
// preferred size (the original size until one is set).
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null (logged) when the file cannot be loaded.
    static Scale9Sprite* create(std::string_view filename, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* create(const Rect& capInsets, std::string_view filename) {
        return create(filename, capInsets);
    }
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    // Null (logged) when the name is unknown.
    static Scale9Sprite* createWithSpriteFrameName(std::string_view name, const Rect& capInsets = Rect::ZERO);

    // Keeps the preferred size when one was set.
    bool setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    SpriteFrame* getSpriteFrame() const { return _frame; }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float inset);
    void setInsetTop(float inset);
    void setInsetRight(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const { return _left; }
    float getInsetTop() const { return _top; }
    float getInsetRight() const { return _right; }
    float getInsetBottom() const { return _bottom; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;
    const Size& getOriginalSize() const { return _originalSize; }

    // Off: the whole picture stretches to the preferred size as one quad.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }

    // The slices in node space, bottom row first and left to right within a row; slices of zero area (a
    // collapsed centre, trimmed-away corners) are left out.
    const std::vector<std::array<QuadVertex, 4>>& getQuads() const;

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    Scale9Sprite() = default;
    ~Scale9Sprite() override;
    bool init() override;
    void updateInsets();
    void updateQuads() const;

    SpriteFrame* _frame = nullptr;
    GLProgramState* _programState = nullptr;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    Rect _capInsets;
    float _left = 0.0f, _top = 0.0f, _right = 0.0f, _bottom = 0.0f;
    Size _originalSize;
    bool _scale9Enabled = true;
    bool _preferredSizeSet = false;

    mutable std::vector<std::array<QuadVertex, 4>> _quads;
    mutable bool _quadsDirty = true;
};

} // namespace engine
