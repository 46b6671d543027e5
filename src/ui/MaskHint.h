#pragma once

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Sprite;
}

namespace mask_hint {
constexpr float kScreenWidth = 640.0f; // design units
constexpr float kScreenHeight = 360.0f;
constexpr uint8_t kShadeOpacity = 150;
constexpr const char* kCursorFrame = "cursor.png";
constexpr float kCursorDrop = 30.0f;      // design units below the rectangle's middle
constexpr float kCursorBob = 3.0f;        // design units
constexpr float kCursorBobSeconds = 0.5f; // each way
} // namespace mask_hint

// A tutorial step: the whole screen darkened except one rectangle, a bobbing cursor pointing at it, and only a
// touch inside that rectangle let through. Such a touch finishes the hint (callback, then removal) and goes on,
// unclaimed, to the control under the rectangle, so the highlighted button is pressed by the same tap; any other
// touch is swallowed. Tutorials chain hints from the finish callback.
class MaskHint : public engine::Layer {
public:
    using FinishCallBack = std::function<void(MaskHint*)>;

    // Null only if the rectangle cannot be built (never for finite values).
    static MaskHint* create(const engine::Rect& rect);

    using engine::Layer::init;
    virtual bool init(const engine::Rect& rect);
    // Calls the callback (when set) and removes the hint; only the first call does anything.
    virtual void Finish();

    void setFinishCallBack(FinishCallBack callback) { _finishCallBack = std::move(callback); }
    const engine::Rect& getHintRect() const { return _rect; }
    // The invisible full-screen holder of the four shades and the cursor.
    engine::Sprite* getContainer() const { return _container; }
    // Left, right, below, above; each anchored at its bottom left.
    engine::Sprite* getShade(int index) const { return index >= 0 && index < 4 ? _shades[index] : nullptr; }
    // Null when the cursor picture is missing.
    engine::Sprite* getCursor() const { return _cursor; }

protected:
    MaskHint() = default;

private:
    engine::Rect _rect;
    engine::Sprite* _container = nullptr; // child
    engine::Sprite* _shades[4] = {};      // children of the container
    engine::Sprite* _cursor = nullptr;    // child of the container
    FinishCallBack _finishCallBack;
    bool _finished = false;
};
